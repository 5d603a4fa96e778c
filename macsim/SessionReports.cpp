// A few session reports in the simulated user's data folder, so that the
// Session reports page of a fresh simulated Mac has rows to show. Each is made
// by the report code from a recorded session's samples (the test fixtures) and
// dated a little while before the simulated Mac was made.
#include "MacSim.h"

#include "Boost/SessionAnalysis.h"
#include "Boost/SessionReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

struct Recorded
{
    const char *resource; // under :/sessions/
    int hoursAgo;
};

const Recorded kSessions[] = {
    {"Star Courier.json", 3},
    {"Hollow Depths.json", 27},
    {"Tiny Farm.json", 51},
};

void layout(const MacSim::InitContext &ctx)
{
    const QString folder = ctx.root + QStringLiteral("/Users/") + ctx.machine.value(QStringLiteral("user")).toString()
                           + QStringLiteral("/Library/Application Support/Zorvek/reports");
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Recorded &r : kSessions) {
        QFile source(QStringLiteral(":/sessions/") + QString::fromUtf8(r.resource));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject recorded = QJsonDocument::fromJson(source.readAll()).object();
        QList<SessionSample> samples;
        for (const QJsonValue &v : recorded.value(QStringLiteral("samples")).toArray())
            if (const auto s = SessionSample::fromJson(v))
                samples.append(*s);
        const QDateTime started = now.addSecs(-qint64(r.hoursAgo) * 3600);
        const SessionReport report =
            SessionAnalysis::analyze(recorded.value(QStringLiteral("game")).toString(), started, samples);
        QFile target(folder + QLatin1Char('/') + report.id + QStringLiteral(".json"));
        if (target.open(QIODevice::WriteOnly))
            target.write(QJsonDocument(report.toJson()).toJson(QJsonDocument::Compact));
    }
}

} // namespace

MACSIM_LAYOUT(layout);
