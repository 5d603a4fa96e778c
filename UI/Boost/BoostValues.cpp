/*
 * Copies game entries and a session's state field by field into QVariant lists and maps, whose
 * string keys are the names a reader has to use.
 */
#include "BoostValues.h"

namespace {

// An absent value becomes an invalid QVariant, while a present but empty string stays a string, so
// the two remain distinct.
QVariant value(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

namespace BoostValues {

QVariantList list(const QList<GameEntry> &games)
{
    QVariantList list;
    for (const GameEntry &g : games)
        list << QVariantMap{{QStringLiteral("name"), g.name},
                            {QStringLiteral("path"), g.path},
                            {QStringLiteral("bundleID"), value(g.bundleID)},
                            {QStringLiteral("source"), g.source}};
    return list;
}

QVariantMap map(const BoostSession::State &session)
{
    QVariantList throttled;
    for (const BoostSession::Throttled &t : session.throttled)
        throttled << QVariantMap{{QStringLiteral("pid"), t.pid}, {QStringLiteral("name"), t.name}};
    // A caffeinatePid that is not set keeps its key, with an invalid value.
    return {{QStringLiteral("game"), session.game},
            {QStringLiteral("gamePath"), session.gamePath},
            {QStringLiteral("gamePid"), session.gamePid},
            {QStringLiteral("started"), session.started},
            {QStringLiteral("throttled"), throttled},
            {QStringLiteral("caffeinatePid"), session.caffeinatePid ? QVariant(*session.caffeinatePid) : QVariant()}};
}

} // namespace BoostValues
