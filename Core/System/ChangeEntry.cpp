/*
 * Converts recorded changes to and from JSON and hashes them in step with their equality. Reading
 * collects the required texts first, then parses the id and time, then the lines; the first thing
 * that does not fit rejects the whole entry, so a caller gets a complete entry or none.
 */
#include "System/ChangeEntry.h"

#include "System/JsonRead.h"
#include "System/StoredForm.h"

#include <QHash>
#include <QJsonArray>
#include <QTimeZone>

// The fraction of a second is cut, not rounded: 12:00:05.900 becomes 12:00:05.
QDateTime ChangeEntry::now()
{
    const qint64 secs = QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
}

QJsonObject ChangeEntry::toJson() const
{
    QJsonArray ls;
    for (const ChangeLine &l : lines)
        ls.append(QJsonObject{{QStringLiteral("target"), l.target},
                              {QStringLiteral("before"), l.before},
                              {QStringLiteral("after"), l.after}});
    QJsonObject o{{QStringLiteral("id"), StoredForm::uuidText(id)},
                  {QStringLiteral("time"), StoredForm::isoTime(time)},
                  {QStringLiteral("kind"), kind},
                  {QStringLiteral("title"), title},
                  {QStringLiteral("tweakId"), tweakId},
                  {QStringLiteral("lines"), ls}};
    // The key is left out when there was no error, so an error with an empty text stays distinct
    // from none.
    if (error)
        o.insert(QStringLiteral("error"), *error);
    return o;
}

std::optional<ChangeEntry> ChangeEntry::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto id = JsonRead::text(o, QStringLiteral("id"));
    const auto time = JsonRead::text(o, QStringLiteral("time"));
    const auto kind = JsonRead::text(o, QStringLiteral("kind"));
    const auto title = JsonRead::text(o, QStringLiteral("title"));
    const auto tweakId = JsonRead::text(o, QStringLiteral("tweakId"));
    const auto lines = JsonRead::array(o, QStringLiteral("lines"));
    if (!id || !time || !kind || !title || !tweakId || !lines)
        return std::nullopt;
    ChangeEntry e;
    const auto uuid = StoredForm::parseUuid(*id);
    const auto when = StoredForm::parseIsoTime(*time);
    // `e.error` is filled in by this check itself, so it has no assignment below.
    if (!uuid || !when || !JsonRead::optionalText(o, QStringLiteral("error"), e.error))
        return std::nullopt;
    e.id = *uuid;
    e.time = *when;
    e.kind = *kind;
    e.title = *title;
    e.tweakId = *tweakId;
    for (const QJsonValue &lv : *lines) {
        const QJsonObject lo = lv.toObject();
        const auto target = JsonRead::text(lo, QStringLiteral("target"));
        const auto before = JsonRead::text(lo, QStringLiteral("before"));
        const auto after = JsonRead::text(lo, QStringLiteral("after"));
        // toObject gives an empty object for a value of another type, so the lookups above may run
        // before this test rejects it.
        if (!lv.isObject() || !target || !before || !after)
            return std::nullopt;
        e.lines.append({*target, *before, *after});
    }
    return e;
}

size_t qHash(const ChangeLine &l, size_t seed) noexcept
{
    return qHashMulti(seed, l.target, l.before, l.after);
}

// Covers the same fields as operator==: equal entries must hash alike, so a field added to the
// struct may be added here but must not be hashed if equality ignores it.
size_t qHash(const ChangeEntry &e, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, e.id);
    seed = combine(seed, e.time);
    seed = combine(seed, e.kind);
    seed = combine(seed, e.title);
    seed = combine(seed, e.tweakId);
    seed = combine(seed, e.error.value_or(QString()));
    // Tells an empty error text from no error, which the line before hashes alike.
    seed = combine(seed, e.error.has_value());
    for (const ChangeLine &l : e.lines)
        seed = combine(seed, qHash(l));
    return seed;
}
