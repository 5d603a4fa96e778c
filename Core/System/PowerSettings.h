#pragma once

#include <QMap>
#include <QString>

// The Mac's power-management settings as `pmset -g` lists them: setting name to
// value text.
namespace PowerSettings {

// The settings in use now; empty when nothing can be read.
QMap<QString, QString> current();
// The same from a listing's text: lines whose second word is a whole number.
QMap<QString, QString> parse(const QString &listing);
// The block of one power source ("AC Power") in a `pmset -g custom` listing.
QMap<QString, QString> parseSource(const QString &listing, const QString &source);

} // namespace PowerSettings
