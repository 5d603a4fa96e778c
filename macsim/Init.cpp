/*
 * Lays out a fresh simulated Mac: checks the machine name, makes the folders, links the tools'
 * macOS paths to the entry program and saves the machine's facts. The tools' own init steps run
 * next and the steps tied to no tool last, so both find the folders and the saved facts in place.
 * A folder or link that cannot be made stops the work, and what was made before it stays.
 */
#include "MacSim.h"
#include "Machines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace MacSim {

// Defined in MacSim.cpp but not declared in MacSim.h, so the two signatures must be kept alike by
// hand.
QList<InitFn> &layoutSteps();

QStringList machineNames()
{
    return Machines::names();
}

// `error` must not be null; it is written only on failure.
bool init(const QString &dir, const QString &machineName, QString *error)
{
    const QJsonObject machine = Machines::facts(machineName);
    if (machine.isEmpty()) {
        *error = QStringLiteral("unknown machine '%1' (known: %2)")
                     .arg(machineName, Machines::names().join(QStringLiteral(", ")));
        return false;
    }
    const QString root = QFileInfo(dir).absoluteFilePath();
    const QString user = machine.value(QStringLiteral("user")).toString();
    const QString home = root + QStringLiteral("/Users/") + user;
    QStringList folders = {
        "bin", "sbin", "usr/bin", "usr/sbin", "usr/libexec", "var/macsim", "private/tmp",
        "Applications", "Library/LaunchAgents", "Library/LaunchDaemons", "Library/Preferences",
        "Library/Logs/DiagnosticReports", "Library/Application Support", "System/Library",
        "Users/" + user + "/Library/Preferences", "Users/" + user + "/Library/Caches",
        "Users/" + user + "/Library/Logs/DiagnosticReports", "Users/" + user + "/Library/LaunchAgents",
        "Users/" + user + "/Library/Application Support", "Users/" + user + "/Applications",
        "Users/" + user + "/.Trash",
    };
    // The standard folders of a Mac user's home.
    for (const char *f : {"Desktop", "Documents", "Downloads", "Movies", "Music", "Pictures", "Public"})
        folders.append("Users/" + user + "/" + QLatin1String(f));
    for (const QString &f : folders) {
        if (!QDir().mkpath(root + QLatin1Char('/') + f)) {
            *error = QStringLiteral("cannot create %1/%2").arg(root, f);
            return false;
        }
    }
    // Every tool links to the entry program beside this one, which runs or hands over each.
    const QString entry = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()
                          + QStringLiteral("/macsim");
    for (const Tool &t : tools()) {
        for (const QString &p : t.paths) {
            // QFile::link makes no folders, so a tool's path must lie in one made above.
            const QString link = root + p;
            // Linking fails when the name is taken, so a link left by an earlier run goes first.
            QFile::remove(link);
            if (!QFile::link(entry, link)) {
                *error = QStringLiteral("cannot link %1").arg(link);
                return false;
            }
        }
    }
    saveState(root, QStringLiteral("machine"), machine);
    InitContext ctx{root, machineName, machine};
    for (const Tool &t : tools())
        if (t.init)
            t.init(ctx);
    for (const InitFn &step : layoutSteps())
        step(ctx);
    (void)home;
    return true;
}

} // namespace MacSim
