#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The look of a Tag: outlined or filled in its colour, or plain.
namespace TagKind {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Outline, Filled, Plain };
Q_ENUM_NS(Kind)

} // namespace TagKind
