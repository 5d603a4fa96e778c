#pragma once

#include "Tweaks/TweakDefinition.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The tweak catalog file: where it is and how it reads. Every failure throws
// CatalogError and no partial catalog is kept.
namespace Catalog {

// $ZORVEK_CATALOG when set, otherwise tweaks.json in the resource folder.
QString path();

// Reads and decodes the file.
QList<TweakDefinition> load(const QString &file);

// Decodes a JSON5 document whose top level is a list of tweak definitions.
QList<TweakDefinition> decode(const QByteArray &document);

} // namespace Catalog
