#include "System/PowerSettings.h"

#include "System/Shell.h"

#include <QRegularExpression>

namespace PowerSettings {

QMap<QString, QString> parse(const QString &listing)
{
    static const QRegularExpression words(QStringLiteral("[ \t]+"));
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    QMap<QString, QString> settings;
    for (const QString &line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList w = line.split(words, Qt::SkipEmptyParts);
        if (w.size() >= 2 && integer.match(w[1]).hasMatch())
            settings.insert(w[0], w[1]);
    }
    return settings;
}

QMap<QString, QString> current()
{
    return parse(Shell::run(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g")}).out);
}

QMap<QString, QString> parseSource(const QString &listing, const QString &source)
{
    QString block;
    bool inside = false;
    for (const QString &line : listing.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.front().isSpace() && line.endsWith(QLatin1Char(':')))
            inside = line.chopped(1) == source;
        else if (inside)
            block += line + QLatin1Char('\n');
    }
    return parse(block);
}

} // namespace PowerSettings
