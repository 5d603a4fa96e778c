// The state file's record: boost-session.json.
#include "Boost/BoostSession.h"

#include "System/JsonRead.h"
#include "System/StoredForm.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <cmath>

namespace BoostSession {

// Mixes the same two fields that equality compares, so equal entries have equal hashes.
size_t qHash(const Throttled &t, size_t seed) noexcept
{
    return qHashMulti(seed, t.pid, t.name);
}

QJsonObject State::toJson() const
{
    QJsonArray list;
    for (const Throttled &t : throttled)
        list.append(QJsonObject{{QStringLiteral("pid"), t.pid}, {QStringLiteral("name"), t.name}});
    QJsonObject o{{QStringLiteral("game"), game},
                  {QStringLiteral("gamePath"), gamePath},
                  {QStringLiteral("gamePid"), gamePid},
                  {QStringLiteral("started"), StoredForm::referenceSeconds(started)},
                  {QStringLiteral("throttled"), list}};
    // The key is left out when there is no keep-awake process, and both readers take a missing key
    // to mean just that.
    if (caffeinatePid)
        o.insert(QStringLiteral("caffeinatePid"), *caffeinatePid);
    return o;
}

// The strict reader: one bad field or entry refuses the whole record, where readable would keep
// the rest.
std::optional<State> State::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto game = JsonRead::text(o, QStringLiteral("game"));
    const auto gamePath = JsonRead::text(o, QStringLiteral("gamePath"));
    const auto gamePid = JsonRead::int32(o, QStringLiteral("gamePid"));
    const auto started = JsonRead::number(o, QStringLiteral("started"));
    const QJsonValue list = o.value(QStringLiteral("throttled"));
    State s;
    // The finite check keeps a number that names no moment away from the date conversion.
    // optionalInt32 fails only for a value of the wrong type and writes straight into s; the other
    // fields are copied once everything has passed.
    if (!game || !gamePath || !gamePid || !started || !std::isfinite(*started) || !list.isArray()
        || !JsonRead::optionalInt32(o, QStringLiteral("caffeinatePid"), s.caffeinatePid))
        return std::nullopt;
    for (const QJsonValue &item : list.toArray()) {
        // An item that is no object becomes an empty one, and the check below turns it down.
        const QJsonObject t = item.toObject();
        const auto pid = JsonRead::int32(t, QStringLiteral("pid"));
        const auto name = JsonRead::text(t, QStringLiteral("name"));
        if (!item.isObject() || !pid || !name)
            return std::nullopt;
        s.throttled.append({*pid, *name});
    }
    s.game = *game;
    s.gamePath = *gamePath;
    s.gamePid = *gamePid;
    s.started = StoredForm::fromReferenceSeconds(*started);
    return s;
}

// The forgiving reader, used by recover. Each key is judged by itself: a bad one is noted and its
// field keeps the default. Undoing a session needs only "throttled" and "caffeinatePid", so damage
// to the game's fields or the start time does not hinder it.
State State::readable(const QJsonValue &value, QStringList &unreadable)
{
    State s;
    if (!value.isObject()) {
        unreadable << QStringLiteral("the whole file");
        return s;
    }
    const QJsonObject o = value.toObject();
    const auto note = [&](const char *key) { unreadable << QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"'); };
    if (const auto game = JsonRead::text(o, QStringLiteral("game")))
        s.game = *game;
    else
        note("game");
    if (const auto path = JsonRead::text(o, QStringLiteral("gamePath")))
        s.gamePath = *path;
    else
        note("gamePath");
    if (const auto pid = JsonRead::int32(o, QStringLiteral("gamePid")))
        s.gamePid = *pid;
    else
        note("gamePid");
    if (const auto started = JsonRead::number(o, QStringLiteral("started")); started && std::isfinite(*started))
        s.started = StoredForm::fromReferenceSeconds(*started);
    else
        note("started");
    // A missing key is normal and is not noted; only a value of the wrong type is.
    if (!JsonRead::optionalInt32(o, QStringLiteral("caffeinatePid"), s.caffeinatePid))
        note("caffeinatePid");
    const QJsonValue list = o.value(QStringLiteral("throttled"));
    // Read last, because without a list there is nothing more to do and the function returns with
    // the fields read so far.
    if (!list.isArray()) {
        note("throttled");
        return s;
    }
    const QJsonArray items = list.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject t = items[i].toObject();
        const auto pid = JsonRead::int32(t, QStringLiteral("pid"));
        const auto name = JsonRead::text(t, QStringLiteral("name"));
        // A broken entry is left out and the others still count. Entries are numbered from 1 in
        // the note, so a bad items[1] is reported as entry 2.
        if (items[i].isObject() && pid && name)
            s.throttled.append({*pid, *name});
        else
            unreadable << QStringLiteral("entry %1 of \"throttled\"").arg(i + 1);
    }
    return s;
}

} // namespace BoostSession
