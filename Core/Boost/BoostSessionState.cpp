// The state file's record: boost-session.json.
#include "Boost/BoostSession.h"

#include "System/JsonRead.h"
#include "System/StoredForm.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <cmath>

namespace BoostSession {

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
    if (caffeinatePid)
        o.insert(QStringLiteral("caffeinatePid"), *caffeinatePid);
    if (owner) {
        o.insert(QStringLiteral("ownerPid"), owner->pid);
        o.insert(QStringLiteral("ownerStarted"), StoredForm::referenceSeconds(owner->started));
    }
    return o;
}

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
    std::optional<qint32> ownerPid;
    std::optional<double> ownerStarted;
    if (!game || !gamePath || !gamePid || !started || !std::isfinite(*started) || !list.isArray()
        || !JsonRead::optionalInt32(o, QStringLiteral("caffeinatePid"), s.caffeinatePid)
        || !JsonRead::optionalInt32(o, QStringLiteral("ownerPid"), ownerPid)
        || !JsonRead::optionalNumber(o, QStringLiteral("ownerStarted"), ownerStarted)
        || ownerPid.has_value() != ownerStarted.has_value() || (ownerStarted && !std::isfinite(*ownerStarted)))
        return std::nullopt;
    if (ownerPid)
        s.owner = Owner{*ownerPid, StoredForm::fromReferenceSeconds(*ownerStarted)};
    for (const QJsonValue &item : list.toArray()) {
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

} // namespace BoostSession
