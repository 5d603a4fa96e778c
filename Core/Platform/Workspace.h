#pragma once

#include <QList>
#include <QString>

#include <optional>

// The desktop's services: opening applications and settings panes, the user's
// Trash and the applications running now.
namespace Workspace {

struct RunningApplication
{
    qint64 pid = 0;
    QString bundlePath;
    QString bundleIdentifier; // empty when the bundle declares none
    bool regular = true;      // shows in the Dock: declares neither LSUIElement nor LSBackgroundOnly

    friend bool operator==(const RunningApplication &, const RunningApplication &) = default;
};

// The processes of this machine whose executable lies in an application bundle
// (<name>.app/Contents/MacOS/), one entry per process. Processes this user may
// not inspect are left out.
QList<RunningApplication> runningApplications();

// Moves a file or folder to the current user's Trash. On a simulated Mac that is
// the simulated user's ~/.Trash, where a name already taken gets a number as the
// Finder gives it ("Report 2.pdf"); otherwise the platform's Trash. False when
// the item could not be moved; it is then left where it is, and `error` (when
// given) holds the system's reason ("Permission denied").
bool trashItem(const QString &path, QString *error = nullptr);

// Asks a running application to quit (the polite request, SIGTERM), without
// waiting for it. False when the request could not be sent.
bool terminate(const RunningApplication &app);

// The installed application bundle with this identifier, as a path on this
// machine: looked for in /Applications, /Applications/Utilities,
// /System/Applications, /System/Applications/Utilities and the user's
// Applications folder, in that order.
std::optional<QString> applicationPath(const QString &bundleIdentifier);

// Opens a pane of System Settings by its identifier
// ("com.apple.LoginItems-Settings.extension"). On a simulated Mac nothing opens:
// the request is appended to var/macsim/opened.json as {"kind": "settings",
// "target": <pane>}, where openers of other kinds ("url", "file", "app", "reveal")
// add theirs.
bool openSettings(const QString &pane);

// Opens the application bundle at `bundlePath`: a running instance is returned
// as it is, otherwise the bundle's executable is started as a process of its own
// that outlives this one. On a simulated Mac the request is also appended to
// opened.json as {"kind": "app"} and counts as the bundle's last use (Spotlight).
// Nothing, with the reason in `error`, when the bundle has no executable or it
// cannot be started.
std::optional<RunningApplication> openApplication(const QString &bundlePath, QString *error = nullptr);

// Shows a file or folder of this machine (a local path, such as the data folder)
// in the file manager; on a simulated Mac the request is recorded as {"kind":
// "file"}. The result is the platform's answer to the request.
bool openFile(const QString &path);

// Shows the file manager's window of the folder holding a file or folder, with the
// item selected ("Show in Finder"). On a simulated Mac the request is recorded as
// {"kind": "reveal"}. Elsewhere the desktop's file manager is asked over D-Bus
// (org.freedesktop.FileManager1); without one the containing folder is opened.
bool revealFile(const QString &path);

// Opens a web address in the default browser; recorded as {"kind": "url"} on a
// simulated Mac.
bool openUrl(const QString &address);

} // namespace Workspace
