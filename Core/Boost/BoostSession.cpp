/*
 * Moves chosen processes into the background band while a game runs and puts them back afterwards.
 * start() picks them from ownProcesses() by name or process id and records each in the state file
 * before touching it. end() undoes a session from the state it is given, recover() from what the
 * file still holds. Both go through restore(), which acts only where id and name still match the
 * record. The file is what links a crashed run to the next one, so it is written before the
 * changes and removed after they are undone.
 */
#include "Boost/BoostSession.h"

#include "Platform/ProcessPriority.h"
#include "Platform/ProcessStart.h"
#include "Platform/RegularFile.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"
#include "System/AtomicFile.h"
#include "System/Paths.h"
#include "System/Shell.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>

#include <csignal>
#include <unistd.h>

namespace {

void save(const std::optional<BoostSession::State> &state)
{
    const QString file = BoostSession::stateFile();
    if (state)
        AtomicFile::write(file, QJsonDocument(state->toJson()).toJson(QJsonDocument::Compact));
    else
        QFile::remove(file);
}

// Started detached, so it does not end with this application; the pid is returned for restore() to
// stop it later. With -w it also exits by itself once the game's process ends.
std::optional<qint32> startKeepAwake(qint32 gamePid)
{
    QProcess p;
    p.setProgram(SystemRoot::path(QStringLiteral("/usr/bin/caffeinate")));
    p.setArguments({QStringLiteral("-dims"), QStringLiteral("-w"), QString::number(gamePid)});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!p.startDetached(&pid) || pid <= 0)
        return std::nullopt;
    return qint32(pid);
}

} // namespace

namespace BoostSession {

// Compared with the last path component of a process's command, so helpers need entries of their
// own. SessionAnalysis also consults this list and systemJobs to choose its advice.
const QStringList backgroundApps = {
    "Google Chrome", "Google Chrome Helper", "Google Chrome Helper (Renderer)", "Microsoft Edge",
    "Microsoft Edge Helper", "firefox", "Firefox", "Brave Browser", "Brave Browser Helper", "Opera", "Arc",
    "Vivaldi", "Slack", "Slack Helper", "Microsoft Teams", "MSTeams", "Notion", "Dropbox", "Google Drive",
    "OneDrive", "Creative Cloud", "Adobe Desktop Service", "CCXProcess", "AdobeIPCBroker", "Adobe CEF Helper",
    "Microsoft AutoUpdate", "Docker Desktop", "com.docker.backend", "Steam Helper", "steamwebhelper",
    "EpicGamesLauncher", "EpicWebHelper", "Battle.net", "Agent", "zoom.us", "Messenger", "WhatsApp", "Telegram",
};

const QStringList systemJobs = {
    "mediaanalysisd", "photoanalysisd", "photolibraryd", "cloudphotod", "mdworker_shared", "corespotlightd",
    "suggestd", "knowledge-agent", "bird", "softwareupdated", "mediaanalysisd-access",
};

// Voice chat, streaming and music, the desktop itself, this application and the
// Windows-compatibility tools that run games.
const QStringList protectedNames = {
    "Discord", "Discord Helper", "TeamSpeak", "TeamSpeak 3", "Mumble", "OBS", "obs", "Streamlabs", "Music",
    "Spotify", "Finder", "Dock", "WindowServer", "SystemUIServer", "ControlCenter", "Zorvek", "loginwindow",
    "coreaudiod", "CrossOver", "wineserver", "Whisky",
};

State start(const QString &game, const QString &path, qint32 pid, const BoostOptions &options)
{
    QSet<QString> names;
    if (options.throttleBackgroundApps) {
        names = QSet<QString>(backgroundApps.begin(), backgroundApps.end());
        if (options.throttleSystemJobs)
            names.unite(QSet<QString>(systemJobs.begin(), systemJobs.end()));
    }
    // Dock applications are selected by pid, so they need not appear in any name list.
    QSet<qint64> apps;
    if (options.throttleAllOtherApps)
        for (const Workspace::RunningApplication &app : Workspace::runningApplications())
            if (app.regular)
                apps.insert(app.pid);
    const qint32 self = qint32(::getpid());
    const QString gameName = ownName(path);

    State state{game, path, pid, QDateTime::currentDateTimeUtc(), {}, std::nullopt, Owner::self()};
    // Written once before the loop, so the file already names the owner when the first process is
    // slowed.
    save(state);
    for (const auto &[processId, name] : ownProcesses()) {
        // Exclusions come before the selection below, so a protected name stays untouched even
        // when throttleAllOtherApps has picked its pid. The name test also spares other processes
        // called like the game's bundle.
        if (processId == pid || processId == self || protectedNames.contains(name) || name == gameName)
            continue;
        if (!names.contains(name) && !apps.contains(processId))
            continue;
        // Recorded before it is slowed, so that a crash from here on still finds it.
        state.throttled.append({processId, name});
        save(state);
        // When the change is refused, the entry leaves the list in memory only; the next save(),
        // at the latest the one after the loop, brings the file into line.
        if (ProcessPriority::set(ProcessPriority::PrioDarwinProcess, processId, ProcessPriority::PrioDarwinBackground)
            != 0)
            state.throttled.removeLast();
    }
    if (options.keepAwake)
        state.caffeinatePid = startKeepAwake(pid);
    // Adds the keep-awake pid to the file, without which recover() could not stop that process.
    save(state);
    return state;
}

namespace {

// Puts back what the state records, for the processes that still run under the
// same id and name.
void restore(const State &state)
{
    QHash<qint32, QString> running;
    for (const auto &[pid, name] : ownProcesses())
        if (!running.contains(pid))
            running.insert(pid, name);
    // A pid can be reused after its process exits, so the name must match too; otherwise an
    // unrelated process would have its priority changed. Entries that no longer match are skipped.
    for (const Throttled &t : state.throttled) {
        const auto it = running.constFind(t.pid);
        if (it != running.cend() && *it == t.name)
            ProcessPriority::set(ProcessPriority::PrioDarwinProcess, t.pid, 0);
    }
    if (state.caffeinatePid) {
        const auto it = running.constFind(*state.caffeinatePid);
        if (it != running.cend() && *it == QLatin1String("caffeinate"))
            ::kill(*state.caffeinatePid, SIGTERM);
    }
}

} // namespace

void end(const State &state)
{
    // Restoring comes before removing the file: a crash between the two leaves the record in
    // place, and recover() can repeat the work.
    restore(state);
    save(std::nullopt);
}

QString stateFile()
{
    return Paths::file(QStringLiteral("boost-session.json"));
}

std::optional<State> savedState()
{
    const RegularFile::Contents file = RegularFile::read(stateFile(), Paths::kStoreLimit);
    if (!file)
        return std::nullopt;
    // For broken JSON or a document that is not an object, object() is empty, so the required keys
    // are missing and the result is nothing.
    return State::fromJson(QJsonDocument::fromJson(file.bytes).object());
}

// The start time is kept with the pid because a pid alone could later belong to a different
// process.
std::optional<Owner> Owner::self()
{
    const qint32 pid = qint32(::getpid());
    if (const std::optional<QDateTime> started = ProcessStart::of(pid))
        return Owner{pid, *started};
    return std::nullopt;
}

bool Owner::running() const
{
    return ProcessStart::isRunning(pid, started);
}

std::optional<Recovery> recover()
{
    const RegularFile::Contents file = RegularFile::read(stateFile(), Paths::kStoreLimit);
    if (file.noFile())
        return std::nullopt;
    // A file too large has no bytes: unreadable as a whole.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &error);
    Recovery r;
    if (error.error != QJsonParseError::NoError)
        r.unreadable << QStringLiteral("the whole file");
    else
        r.state = State::readable(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(), r.unreadable);
    // A live owner means the session is still in progress, perhaps in another instance, so its
    // processes and its file must be left alone. This has to be settled before restore() changes
    // anything.
    if (r.state.owner && r.state.owner->running())
        return std::nullopt;
    restore(r.state);
    // Only a file that was read completely is deleted; otherwise the unread parts would be lost
    // along with it.
    if (r.unreadable.isEmpty())
        save(std::nullopt);
    else
        r.setAside = AtomicFile::setAside(stateFile());
    return r;
}

QList<std::pair<qint32, QString>> ownProcesses()
{
    const ShellResult r = Shell::run(QStringLiteral("/bin/ps"), {QStringLiteral("-axo"), QStringLiteral("pid=,uid=,comm=")});
    return parseProcesses(r.out, SystemRoot::userId());
}

// Takes one process per line. For uid 501, "  42   501 /usr/libexec/bird" is trimmed, split into
// "42" and "501", and yields (42, "bird"). Lines of other users, or whose first two fields are not
// numbers, are dropped.
QList<std::pair<qint32, QString>> parseProcesses(const QString &psOutput, unsigned uid)
{
    QList<std::pair<qint32, QString>> list;
    for (const QString &raw : psOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        qsizetype from = 0, to = raw.size();
        const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (from < to && blank(raw[from]))
            ++from;
        while (to > from && blank(raw[to - 1]))
            --to;
        const QString line = raw.mid(from, to - from);
        // Two fields split off at runs of spaces; the command is the rest.
        QStringList fields;
        qsizetype pos = 0;
        // Only the first two fields are split off, because a command such as "Google Chrome
        // Helper" contains spaces itself and must stay in one piece.
        while (fields.size() < 2 && pos < line.size()) {
            const qsizetype space = line.indexOf(QLatin1Char(' '), pos);
            if (space < 0)
                break;
            fields << line.mid(pos, space - pos);
            pos = space;
            while (pos < line.size() && line[pos] == QLatin1Char(' '))
                ++pos;
        }
        if (fields.size() < 2 || pos >= line.size())
            continue;
        bool pidOk = false, uidOk = false;
        const qint32 pid = fields[0].toInt(&pidOk);
        const unsigned owner = fields[1].toUInt(&uidOk);
        if (!pidOk || !uidOk || owner != uid)
            continue;
        const QString command = line.mid(pos);
        // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole command.
        list.append({pid, command.mid(command.lastIndexOf(QLatin1Char('/')) + 1)});
    }
    return list;
}

QString ownName(const QString &bundlePath)
{
    // "/Applications/Foo.app" becomes "Foo", the form in which start() can compare it with process
    // names.
    QString name = bundlePath.mid(bundlePath.lastIndexOf(QLatin1Char('/')) + 1);
    return name.remove(QStringLiteral(".app"));
}

} // namespace BoostSession
