#pragma once

#include "Boost/BoostOptions.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A boost session: while one game runs, the user's other processes that the
// options name are moved into the background priority band and the Mac is kept
// awake; ending it puts them back. What the session changed is kept in
// boost-session.json as it goes, so that a session cut short by a crash can be
// undone at the next start. Synchronous; the process listing blocks the caller.
namespace BoostSession {

// One process the session slowed.
struct Throttled
{
    qint32 pid = 0;
    QString name; // as the process listing gave it

    friend bool operator==(const Throttled &, const Throttled &) = default;
};

size_t qHash(const Throttled &t, size_t seed = 0) noexcept;

// The running session, as kept in the state file.
struct State
{
    QString game;
    QString gamePath;
    qint32 gamePid = 0;
    QDateTime started;
    QList<Throttled> throttled; // in the order they were slowed
    std::optional<qint32> caffeinatePid;

    friend bool operator==(const State &, const State &) = default;

    // "started" is a number: seconds since 1 January 2001 UTC, with a fraction.
    QJsonObject toJson() const;
    // Nothing when a key other than "caffeinatePid" is missing or any has the wrong type.
    static std::optional<State> fromJson(const QJsonValue &value);
    // As much as can be read: every field and every slowed process that is whole;
    // `unreadable` receives what is not, in words ("\"started\"", "entry 2 of
    // \"throttled\"").
    static State readable(const QJsonValue &value, QStringList &unreadable);
};

// What undoing a session left behind did.
struct Recovery
{
    State state;            // what was read of it, and undone
    QStringList unreadable; // what could not be read; empty when the file was whole
    QString setAside;       // where the file was set aside when part of it could not be read
};

// Names matched exactly, letter case included, against process names.
extern const QStringList backgroundApps; // browsers, chat, cloud sync and other busy apps
extern const QStringList systemJobs;     // the user's own system background jobs
extern const QStringList protectedNames; // never slowed, whatever the options

// Slows the processes the options name, starts the keep-awake process and keeps
// the state file up to date. What cannot be done is missing from the result.
State start(const QString &game, const QString &path, qint32 pid, const BoostOptions &options);

// Restores the slowed processes that still run under the same name, stops the
// keep-awake process when it still runs, and removes the state file.
void end(const State &state);

// boost-session.json in the data folder.
QString stateFile();

// The session the state file holds; nothing when it is missing or unreadable.
std::optional<State> savedState();

// Undoes the session a crash left in the state file, as far as the file can be
// read: restores every slowed process and stops the keep-awake process that it can
// read, then removes the file, or, when part of it could not be read, sets it aside
// as "boost-session.json.corrupt-<time>" so that nothing is lost. Nothing when
// there is no state file.
std::optional<Recovery> recover();

// The current user's processes as (pid, name), in the listing's order.
QList<std::pair<qint32, QString>> ownProcesses();
// The same, read from the output of `ps -axo pid=,uid=,comm=` for the user id `uid`.
QList<std::pair<qint32, QString>> parseProcesses(const QString &psOutput, unsigned uid);

// A bundle's own name: its last path component with every ".app" removed.
QString ownName(const QString &bundlePath);

} // namespace BoostSession
