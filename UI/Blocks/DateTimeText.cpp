#include "DateTimeText.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The locale's long date without the weekday and with short month names: what
// the platform calls the medium style. Worked out once per locale.
QString mediumDateFormat(const QLocale &locale)
{
    static QHash<QString, QString> formats;
    auto it = formats.find(locale.name());
    if (it != formats.end())
        return it.value();
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("dddd[^dMy]*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return formats.insert(locale.name(), format.trimmed()).value();
}

// The locale's short time without seconds, which some locales put in it.
QString shortTimeFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    return format.remove(seconds);
}

} // namespace

namespace DateTimeText {

QString medium(const QDateTime &time, const QLocale &locale)
{
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), mediumDateFormat(locale)) + QStringLiteral(", ")
        + locale.toString(local.time(), shortTimeFormat(locale));
}

} // namespace DateTimeText
