/*
 * Parses the text that pmset prints into maps of setting name to value, and works out from them
 * which settings exist and whether Low Power Mode is on. The parsing functions take plain text and
 * run nothing; current() and names() run the tool and pass its output to them.
 */
#include "System/PowerSettings.h"

#include "System/Shell.h"

#include <QRegularExpression>

namespace PowerSettings {

namespace {

const QString kLowPowerMode = QStringLiteral("lowpowermode");
const QString kPowerMode = QStringLiteral("powermode");

QString pmset(const QStringList &args)
{
    return Shell::run(QStringLiteral("/usr/bin/pmset"), args).out;
}

} // namespace

QMap<QString, QString> parse(const QString &listing)
{
    static const QRegularExpression words(QStringLiteral("[ \t]+"));
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    QMap<QString, QString> settings;
    for (const QString &line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList w = line.split(words, Qt::SkipEmptyParts);
        // The second word must be a number, which drops headings and names made of several words:
        // " sleep 1 (prevented)" gives sleep = 1, but "Sleep On Power Button 1" is skipped because
        // its second word is "On".
        if (w.size() >= 2 && integer.match(w[1]).hasMatch())
            settings.insert(w[0], w[1]);
    }
    return settings;
}

QMap<QString, QString> current()
{
    return parse(pmset({QStringLiteral("-g")}));
}

QMap<QString, QMap<QString, QString>> parseSources(const QString &listing)
{
    // A source's heading starts at the margin and ends with a colon; its settings are indented.
    QMap<QString, QString> blocks;
    QString source;
    for (const QString &line : listing.split(QLatin1Char('\n'))) {
        // "AC Power:" at the margin opens the block "AC Power". Lines before the first heading are
        // ignored.
        if (!line.isEmpty() && !line.front().isSpace() && line.endsWith(QLatin1Char(':'))) {
            source = line.chopped(1);
            // The lookup alone creates the entry, so a source without settings still appears, with
            // an empty map.
            blocks[source];
        } else if (!source.isEmpty()) {
            blocks[source] += line + QLatin1Char('\n');
        }
    }
    QMap<QString, QMap<QString, QString>> sources;
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it)
        sources.insert(it.key(), parse(it.value()));
    return sources;
}

// A source that is not in the listing gives an empty map.
QMap<QString, QString> parseSource(const QString &listing, const QString &source)
{
    return parseSources(listing).value(source);
}

QSet<QString> namesFrom(const QString &customListing, const QString &currentListing)
{
    QSet<QString> names;
    for (const QMap<QString, QString> &block : parseSources(customListing))
        for (auto it = block.cbegin(); it != block.cend(); ++it)
            names.insert(it.key());
    if (names.isEmpty()) {
        const QMap<QString, QString> now = parse(currentListing);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            names.insert(it.key());
    }
    return names;
}

QSet<QString> names()
{
    // Passing an empty second text keeps the fallback out of this call, so the plain listing is
    // fetched only when custom yields no names.
    QSet<QString> found = namesFrom(pmset({QStringLiteral("-g"), QStringLiteral("custom")}), QString());
    if (found.isEmpty())
        found = namesFrom(QString(), pmset({QStringLiteral("-g")}));
    return found;
}

QString lowPowerModeSetting(const QSet<QString> &names)
{
    if (names.contains(kLowPowerMode))
        return kLowPowerMode;
    if (names.contains(kPowerMode))
        return kPowerMode;
    return {};
}

bool lowPowerModeOn(const QMap<QString, QString> &settings)
{
    // When "lowpowermode" is present its value decides alone, even if "powermode" is 1.
    if (const auto it = settings.constFind(kLowPowerMode); it != settings.cend())
        return *it == QLatin1String("1");
    return settings.value(kPowerMode) == QLatin1String("1");
}

} // namespace PowerSettings
