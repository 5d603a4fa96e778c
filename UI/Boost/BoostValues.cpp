/*
 * Turns game boost's C++ records into nested QVariant maps and lists that views can read without
 * knowing the types. The two value() helpers and sampleMap serve the public converters, which nest
 * the finished lists under their parent's map. The work is one way and holds no state: each call
 * builds a fresh copy, so a later change to a record shows only after converting again. The key
 * strings are the contract with the views, and renaming one here breaks its readers without a
 * compile error.
 */
#include "BoostValues.h"

namespace {

// An empty optional becomes an invalid QVariant, so a missing reading stays distinct from a real
// 0.
QVariant value(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant value(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// Optional readings pass through value(), so their keys are present even when nothing was
// measured.
QVariantMap sampleMap(const SessionSample &s)
{
    return {{QStringLiteral("t"), s.t},           {QStringLiteral("cpu"), s.cpu},
            {QStringLiteral("gpu"), value(s.gpu)}, {QStringLiteral("memory"), s.memory},
            {QStringLiteral("thermal"), s.thermal}, {QStringLiteral("cpuTemp"), value(s.cpuTemp)},
            {QStringLiteral("gpuTemp"), value(s.gpuTemp)}, {QStringLiteral("top"), value(s.top)},
            {QStringLiteral("topCPU"), s.topCPU}};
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
    // The optional pid is unwrapped by hand, because value() is written for doubles and strings
    // only.
    return {{QStringLiteral("game"), session.game},
            {QStringLiteral("gamePath"), session.gamePath},
            {QStringLiteral("gamePid"), session.gamePid},
            {QStringLiteral("started"), session.started},
            {QStringLiteral("throttled"), throttled},
            {QStringLiteral("caffeinatePid"), session.caffeinatePid ? QVariant(*session.caffeinatePid) : QVariant()}};
}

QVariantList list(const QList<SessionReport> &reports)
{
    QVariantList list;
    for (const SessionReport &r : reports) {
        QVariantList samples, findings;
        // Each sample is copied into its own nine-key map, so a report of 30 samples carries 30
        // maps.
        for (const SessionSample &s : r.samples)
            samples << sampleMap(s);
        for (const SessionFinding &f : r.findings)
            findings << QVariantMap{{QStringLiteral("key"), f.key},       {QStringLiteral("title"), f.title},
                                    {QStringLiteral("detail"), f.detail}, {QStringLiteral("fix"), f.fix},
                                    {QStringLiteral("page"), f.page},     {QStringLiteral("severity"), f.severity}};
        // Averages, peak, throttled time and verdict are methods of the report; they are worked
        // out here once per conversion, as a map can carry only their results.
        list << QVariantMap{{QStringLiteral("id"), r.id},
                            {QStringLiteral("game"), r.game},
                            {QStringLiteral("started"), r.started},
                            {QStringLiteral("duration"), r.duration},
                            {QStringLiteral("samples"), samples},
                            {QStringLiteral("findings"), findings},
                            {QStringLiteral("avgCPU"), r.avgCPU()},
                            {QStringLiteral("avgGPU"), value(r.avgGPU())},
                            {QStringLiteral("maxTemp"), value(r.maxTemp())},
                            {QStringLiteral("throttledSeconds"), r.throttledSeconds()},
                            {QStringLiteral("verdict"), r.verdict()}};
    }
    return list;
}

} // namespace BoostValues
