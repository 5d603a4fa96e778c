// A few diagnostic reports in the user's and the system's report folders, so that
// the crash page of a fresh simulated Mac has something to explain. The reports
// are built in (the test fixtures); each is named and dated as if written a
// little while before the simulated Mac was made.
#include "MacSim.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

struct Sample
{
    const char *resource; // under :/reports/
    const char *name;     // %1: the time written, %2: the host name
    bool system;          // in /Library rather than the user's Library
    int hoursAgo;
};

const Sample kSamples[] = {
    {"Starfall Tactics-2024-06-11-093107.ips", "Starfall Tactics-%1.ips", false, 2},
    {"Pixel Forge-2024-06-10-201544.ips", "Pixel Forge-%1.ips", false, 26},
    {"Pixel Forge-2024-06-09-180251.ips", "Pixel Forge-%1.ips", false, 50},
    {"Quarry Launcher-2024-06-05-110930.ips", "Quarry Launcher-%1.ips", false, 146},
    {"Starfall Tactics-2024-06-04-212210.ips", "Starfall Tactics-%1.ips", false, 170},
    {"mds_stores_2024-06-11-100256_Alexs-MacBook-Pro.cpu_resource.diag", "mds_stores_%1_%2.cpu_resource.diag", true,
     29},
    {"panic-full-2024-06-07-081522.0002.panic", "panic-full-%1.0002.panic", true, 98},
    {"WindowServer_2024-06-06-163020_Alexs-MacBook-Pro.userspace_watchdog_timeout.spin",
     "WindowServer_%1_%2.userspace_watchdog_timeout.spin", true, 121},
};

void layout(const MacSim::InitContext &ctx)
{
    const QString host = ctx.machine.value(QStringLiteral("hostname")).toString();
    const QString user = ctx.machine.value(QStringLiteral("user")).toString();
    const QString userFolder =
        ctx.root + QStringLiteral("/Users/") + user + QStringLiteral("/Library/Logs/DiagnosticReports");
    const QString systemFolder = ctx.root + QStringLiteral("/Library/Logs/DiagnosticReports");
    const QDateTime now = QDateTime::currentDateTime();
    for (const Sample &s : kSamples) {
        QFile source(QStringLiteral(":/reports/") + QString::fromUtf8(s.resource));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QDateTime written = now.addSecs(-qint64(s.hoursAgo) * 3600);
        // Not every name carries the host, so fill the fields by hand rather than with arg().
        const QString name = QString::fromUtf8(s.name)
                                 .replace(QLatin1String("%1"), written.toString(QStringLiteral("yyyy-MM-dd-HHmmss")))
                                 .replace(QLatin1String("%2"), host);
        QFile target((s.system ? systemFolder : userFolder) + QLatin1Char('/') + name);
        if (!target.open(QIODevice::WriteOnly))
            continue;
        target.write(source.readAll());
        target.flush(); // so that closing writes nothing after the date is set
        target.setFileTime(written, QFileDevice::FileModificationTime);
    }
}

} // namespace

MACSIM_LAYOUT(layout);
