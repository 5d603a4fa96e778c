#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The symbol names that have an icon, for views that list them.
class SymbolNames : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList all READ all CONSTANT)
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    QStringList all() const;
};
