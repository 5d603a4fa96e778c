#pragma once

#include <QMap>
#include <QSet>
#include <QString>

// The Mac's power-management settings as `pmset` lists them: setting name to
// value text.
namespace PowerSettings {

// The settings in use now (`pmset -g`); empty when nothing can be read.
QMap<QString, QString> current();
// The same from a listing's text: lines whose second word is a whole number.
QMap<QString, QString> parse(const QString &listing);

// Every power source's block of a `pmset -g custom` listing, by source ("AC Power").
QMap<QString, QMap<QString, QString>> parseSources(const QString &listing);
// The block of one power source in a `pmset -g custom` listing.
QMap<QString, QString> parseSource(const QString &listing, const QString &source);

// The names of the settings this Mac offers on any of its power sources. `pmset -g`
// lists only the source in use (a laptop on its charger shows no battery-only
// setting), so this is the union of every block of `pmset -g custom`, and the
// settings in use only where custom lists nothing.
QSet<QString> names();
// The same from the two listings' texts.
QSet<QString> namesFrom(const QString &customListing, const QString &currentListing);

// The setting that holds Low Power Mode here: "lowpowermode", or "powermode" on the
// models with High Power Mode (14- and 16-inch Pro), or empty when there is none.
QString lowPowerModeSetting(const QSet<QString> &names);
// Low Power Mode in these settings: "lowpowermode" 1; where that is absent,
// "powermode" 1 (low; 0 is automatic and 2 high power).
bool lowPowerModeOn(const QMap<QString, QString> &settings);

} // namespace PowerSettings
