// The model's records as the views read them: maps keyed by field name, absent
// optionals as undefined.
#include "BoostModel.h"


namespace {

// Keeps "not measured" apart from zero: a held 0.0 stays the number 0, and only an empty optional
// becomes an invalid QVariant, which QML sees as undefined.
QVariant value(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant value(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// The keys are a contract with the views: QML reads a misspelt or missing key as undefined without
// an error. gpu, cpuTemp, gpuTemp and top can be undefined, so a view has to test them; t counts
// seconds since the session started.
QVariantMap map(const SessionSample &s)
{
    return {{QStringLiteral("t"), s.t},           {QStringLiteral("cpu"), s.cpu},
            {QStringLiteral("gpu"), value(s.gpu)}, {QStringLiteral("memory"), s.memory},
            {QStringLiteral("thermal"), s.thermal}, {QStringLiteral("cpuTemp"), value(s.cpuTemp)},
            {QStringLiteral("gpuTemp"), value(s.gpuTemp)}, {QStringLiteral("top"), value(s.top)},
            {QStringLiteral("topCPU"), s.topCPU}};
}

} // namespace

// The maps are copies, so a view has to read the list again after gamesChanged.
QVariantList BoostModel::gameList() const
{
    QVariantList list;
    for (const GameEntry &g : m_games)
        list << QVariantMap{{QStringLiteral("name"), g.name},
                            {QStringLiteral("path"), g.path},
                            {QStringLiteral("bundleID"), value(g.bundleID)},
                            {QStringLiteral("source"), g.source}};
    return list;
}

QVariant BoostModel::sessionValue() const
{
    // No session gives an undefined value rather than an empty map, so a view can test the value
    // itself.
    if (!m_session)
        return QVariant();
    QVariantList throttled;
    // Views get only the pid and name of each slowed process.
    for (const BoostSession::Throttled &t : m_session->throttled)
        throttled << QVariantMap{{QStringLiteral("pid"), t.pid}, {QStringLiteral("name"), t.name}};
    return QVariantMap{{QStringLiteral("game"), m_session->game},
                       {QStringLiteral("gamePath"), m_session->gamePath},
                       {QStringLiteral("gamePid"), m_session->gamePid},
                       {QStringLiteral("started"), m_session->started},
                       {QStringLiteral("throttled"), throttled},
                       {QStringLiteral("caffeinatePid"),
                        m_session->caffeinatePid ? QVariant(*m_session->caffeinatePid) : QVariant()}};
}

// Nests each report's samples and findings as lists of maps, in their stored order. Every sample
// of every report is converted, so the cost grows with the whole history and not just with the
// number of reports.
QVariantList BoostModel::values(const QList<SessionReport> &reports)
{
    QVariantList list;
    for (const SessionReport &r : reports) {
        QVariantList samples, findings;
        for (const SessionSample &s : r.samples)
            samples << map(s);
        for (const SessionFinding &f : r.findings)
            findings << QVariantMap{{QStringLiteral("key"), f.key},       {QStringLiteral("title"), f.title},
                                    {QStringLiteral("detail"), f.detail}, {QStringLiteral("fix"), f.fix},
                                    {QStringLiteral("page"), f.page},     {QStringLiteral("severity"), f.severity}};
        // The averages, peak, throttled time and verdict are worked out by the report here, so
        // views need no arithmetic; avgGPU and maxTemp may be undefined.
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
