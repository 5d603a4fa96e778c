#pragma once

#include <QList>
#include <QString>

#include <optional>

// The desktop's services: opening settings panes, the user's Trash and the
// applications running now.
namespace Workspace {

struct RunningApplication
{
    qint64 pid = 0;
    QString bundlePath;
    QString bundleIdentifier; // empty when the bundle declares none
};

// The processes of this machine whose executable lies in an application bundle
// (<name>.app/Contents/MacOS/), one entry per process. Processes this user may
// not inspect are left out.
QList<RunningApplication> runningApplications();

// Moves a file or folder to the current user's Trash. On a simulated Mac that is
// the simulated user's ~/.Trash, where a name already taken gets a number as the
// Finder gives it ("Report 2.pdf"); otherwise the platform's Trash. False when
// the item could not be moved; it is then left where it is.
bool trashItem(const QString &path);

// The installed application bundle with this identifier, as a macOS path: looked
// for in /Applications, /Applications/Utilities, /System/Applications,
// /System/Applications/Utilities and the user's Applications folder, in that order.
std::optional<QString> applicationPath(const QString &bundleIdentifier);

// Opens a pane of System Settings by its identifier
// ("com.apple.LoginItems-Settings.extension"). On a simulated Mac nothing opens:
// the request is appended to var/macsim/opened.json as {"kind": "settings",
// "target": <pane>}, where openers of other kinds ("url", "file", "app") add theirs.
bool openSettings(const QString &pane);

} // namespace Workspace
