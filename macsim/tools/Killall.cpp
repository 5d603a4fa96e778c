// killall: ends processes of the simulated Mac's own process table
// (var/macsim/processes.json). Processes launchd keeps alive come back with a new id.
#include "MacSim.h"

#include <QJsonArray>

using namespace MacSim;

namespace {

// Rewrites the process table in a single updateState call, which also records the signal, and
// derives the exit status from the number of matches.
int run(Context &ctx)
{
    QString name;
    QString signal = QStringLiteral("TERM");
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        // Steps over the option's value, which would otherwise be taken for the process name.
        if (a == QLatin1String("-s") || a == QLatin1String("-u") || a == QLatin1String("-t")) {
            ++i;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // Taken as written, so "-9" is recorded as "9" and "-KILL" as "KILL"; nothing below
            // acts differently on it.
            signal = a.mid(1);
        } else {
            name = a;
        }
    }
    if (name.isEmpty()) {
        err(QStringLiteral("usage: killall [-delmsvqz] [-help] [-I] [-u user] [-t tty] [-c cmd] [-SIGNAL] [cmd]...\n"));
        return 1;
    }
    const unsigned me = unsigned(ctx.machine.value(QStringLiteral("uid")).toInt(501));
    int killed = 0;
    updateState(ctx.root, QStringLiteral("processes"), [&](QJsonObject &state) {
        QJsonArray procs = state.value(QStringLiteral("processes")).toArray();
        int nextPid = state.value(QStringLiteral("nextPid")).toInt(5000);
        // The table is rebuilt in its old order; an ended process disappears simply by not being
        // appended.
        QJsonArray kept;
        for (const QJsonValue &v : procs) {
            QJsonObject p = v.toObject();
            // Root matches processes of every user, others only their own. For "cfprefsd", listed
            // once for the user and once for uid 0, root ends both and the user one.
            const bool mine = ctx.asRoot || unsigned(p.value(QStringLiteral("uid")).toInt()) == me;
            if (p.value(QStringLiteral("name")).toString() != name || !mine) {
                kept.append(p);
                continue;
            }
            ++killed;
            // A process that respawns keeps its entry and place, but takes the next free id and
            // counts one more restart.
            if (p.value(QStringLiteral("respawn")).toBool()) {
                p.insert(QStringLiteral("pid"), nextPid++);
                p.insert(QStringLiteral("restarts"), p.value(QStringLiteral("restarts")).toInt() + 1);
                kept.append(p);
            }
        }
        // Without a match the state is left as it was, so no signal is recorded either.
        if (killed == 0)
            return;
        QJsonArray signals_ = state.value(QStringLiteral("signals")).toArray();
        // One entry per run, however many processes matched.
        signals_.append(QJsonObject{{"name", name}, {"signal", signal}});
        state.insert(QStringLiteral("signals"), signals_);
        state.insert(QStringLiteral("processes"), kept);
        state.insert(QStringLiteral("nextPid"), nextPid);
    });
    if (killed == 0) {
        err(QStringLiteral("No matching processes belonging to you were found\n"));
        return 1;
    }
    return 0;
}

void layout(const InitContext &ctx)
{
    const int uid = ctx.machine.value(QStringLiteral("uid")).toInt(501);
    struct P { const char *name; int uid; bool respawn; };
    const P list[] = {
        {"launchd", 0, false}, {"WindowServer", 88, true}, {"loginwindow", uid, true},
        {"Dock", uid, true}, {"Finder", uid, true}, {"SystemUIServer", uid, true},
        {"ControlCenter", uid, true}, {"NotificationCenter", uid, true}, {"cfprefsd", uid, true},
        {"cfprefsd", 0, true}, {"mDNSResponder", 65, true}, {"mDNSResponderHelper", 0, true},
        {"coreaudiod", 202, true}, {"bluetoothd", 0, true}, {"Spotlight", uid, true},
        {"mds_stores", 0, true}, {"WallpaperAgent", uid, true}, {"TextInputMenuAgent", uid, true},
    };
    QJsonArray procs;
    int pid = 1;
    for (const P &p : list) {
        procs.append(QJsonObject{{"pid", pid}, {"name", QString::fromLatin1(p.name)}, {"uid", p.uid}, {"respawn", p.respawn}});
        // Ids run 1, 88, 125 and so on in steps of 37 up to 680, well below the 5000 from which
        // respawned processes are numbered.
        pid = pid == 1 ? 88 : pid + 37;
    }
    saveState(ctx.root, QStringLiteral("processes"),
              QJsonObject{{"processes", procs}, {"nextPid", 5000}, {"signals", QJsonArray{}}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("killall"), {QStringLiteral("/usr/bin/killall")}, run, layout);
