/*
 * Converts times and UUIDs to and from their text and number forms. The text parsers first match a
 * strict pattern and then let Qt build the value, returning nothing for refused input, while the
 * reference-date pair works in whole milliseconds.
 */
#include "System/StoredForm.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace {

// 1 January 2001 00:00:00 UTC in Unix seconds.
constexpr qint64 kReferenceDate = 978307200;

} // namespace

namespace StoredForm {

QString isoTime(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QDateTime> parseIsoTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(Z|[+-]\d{2}:\d{2})$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only the shape: 2024-02-30 matches it and is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    const QString zone = m.captured(7);
    if (zone != QLatin1String("Z")) {
        const int h = zone.mid(1, 2).toInt();
        const int min = zone.mid(4, 2).toInt();
        if (h > 23 || min > 59)
            return std::nullopt;
        // Seconds east of UTC: -05:30 gives -19800, so 12:00:00-05:30 becomes 17:30:00Z.
        offset = (h * 3600 + min * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    QDateTime dt(date, time, QTimeZone(offset));
    // QTimeZone accepts a narrower range than the 23:59 let through above; an offset beyond it
    // makes dt invalid.
    if (!dt.isValid())
        return std::nullopt;
    return dt.toUTC();
}

double referenceSeconds(const QDateTime &t)
{
    // The subtraction is done in integers, so only the final division can round.
    return double(t.toMSecsSinceEpoch() - kReferenceDate * 1000) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds)
{
    // Rounds to the nearest millisecond, since a decimal fraction stored as a double may lie just
    // below its true value. 0.5 gives 978307200500.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)) + kReferenceDate * 1000,
                                          QTimeZone::utc());
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // QUuid::fromString also takes text in braces, which the pattern rules out.
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

} // namespace StoredForm
