#include "System/ChangeEntry.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

QDateTime ChangeEntry::now()
{
    const qint64 secs = QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
}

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
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    const QString zone = m.captured(7);
    if (zone != QLatin1String("Z")) {
        const int h = zone.mid(1, 2).toInt();
        const int min = zone.mid(4, 2).toInt();
        if (h > 23 || min > 59)
            return std::nullopt;
        offset = (h * 3600 + min * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    QDateTime dt(date, time, QTimeZone(offset));
    if (!dt.isValid())
        return std::nullopt;
    return dt.toUTC();
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

QJsonObject ChangeEntry::toJson() const
{
    QJsonArray ls;
    for (const ChangeLine &l : lines)
        ls.append(QJsonObject{{QStringLiteral("target"), l.target},
                              {QStringLiteral("before"), l.before},
                              {QStringLiteral("after"), l.after}});
    QJsonObject o{{QStringLiteral("id"), uuidText(id)},
                  {QStringLiteral("time"), isoTime(time)},
                  {QStringLiteral("kind"), kind},
                  {QStringLiteral("title"), title},
                  {QStringLiteral("tweakId"), tweakId},
                  {QStringLiteral("lines"), ls}};
    if (error)
        o.insert(QStringLiteral("error"), *error);
    return o;
}

std::optional<ChangeEntry> ChangeEntry::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto text = [&o](const char *key) -> std::optional<QString> {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString())
            return std::nullopt;
        return v.toString();
    };
    const auto id = text("id");
    const auto time = text("time");
    const auto kind = text("kind");
    const auto title = text("title");
    const auto tweakId = text("tweakId");
    if (!id || !time || !kind || !title || !tweakId || !o.value(QLatin1String("lines")).isArray())
        return std::nullopt;
    ChangeEntry e;
    const auto uuid = parseUuid(*id);
    const auto when = parseIsoTime(*time);
    if (!uuid || !when)
        return std::nullopt;
    e.id = *uuid;
    e.time = *when;
    e.kind = *kind;
    e.title = *title;
    e.tweakId = *tweakId;
    const QJsonValue err = o.value(QLatin1String("error"));
    if (err.isString())
        e.error = err.toString();
    else if (!err.isUndefined() && !err.isNull())
        return std::nullopt;
    for (const QJsonValue &lv : o.value(QLatin1String("lines")).toArray()) {
        if (!lv.isObject())
            return std::nullopt;
        const QJsonObject lo = lv.toObject();
        const QJsonValue t = lo.value(QLatin1String("target"));
        const QJsonValue b = lo.value(QLatin1String("before"));
        const QJsonValue a = lo.value(QLatin1String("after"));
        if (!t.isString() || !b.isString() || !a.isString())
            return std::nullopt;
        e.lines.append({t.toString(), b.toString(), a.toString()});
    }
    return e;
}

size_t qHash(const ChangeLine &l, size_t seed) noexcept
{
    return qHashMulti(seed, l.target, l.before, l.after);
}

size_t qHash(const ChangeEntry &e, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, e.id);
    seed = combine(seed, e.time);
    seed = combine(seed, e.kind);
    seed = combine(seed, e.title);
    seed = combine(seed, e.tweakId);
    seed = combine(seed, e.error.value_or(QString()));
    seed = combine(seed, e.error.has_value());
    for (const ChangeLine &l : e.lines)
        seed = combine(seed, qHash(l));
    return seed;
}
