#pragma once

#include "Maintenance/InstalledApp.h"
#include "Maintenance/Leftover.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// Lists the applications of /Applications and the user's Applications folder,
// finds what each left in the user's Library, and moves an application with the
// chosen leftovers to the Trash. Apple's applications and this program are never
// listed, nor are Apple's or this program's files ever taken for leftovers.
namespace Uninstaller {

// One Library folder searched for leftovers, and whether its items may also
// match by the application's name.
struct LeftoverFolder
{
    const char *folder; // inside ~/Library
    const char *kind;
    bool byName;
};
const QList<LeftoverFolder> &leftoverFolders();

// What a removal did, item by item.
struct Outcome
{
    QStringList moved;  // paths now in the Trash, in the order given
    QStringList failed; // paths left where they were
    // The bundle when it was no longer there (moved by an earlier removal that
    // failed in part), so it was not moved again.
    QStringList gone;
    // Names the failed items and why; absent when every item moved.
    std::optional<QString> error;
};
using Completion = std::function<void(const Outcome &)>;

// The installed applications, sorted by name (lower-cased, in code-point order;
// equal names keep their discovery order), every size absent. A vendor folder, or
// the user's Applications folder, that is a link is not looked into. Blocking.
QList<InstalledApp> apps();

// The application's leftovers in the user's Library, each measured, in folder
// order. Links are listed as themselves: never followed, nor is a Library folder
// that is a link looked into. The identifier test needs an identifier of two
// parts at least, and an item named after another installed application's
// identifier (equal to it, or it and a dot first) is that application's, unless
// this one's identifier claims more of the name. Blocking.
QList<Leftover> leftovers(const InstalledApp &app);

// Asks a running copy of the application to quit and, when one ran, waits
// `quitWaitMs` on this thread; then moves the bundle and the leftovers to the
// Trash, each on its own, so that one that cannot move keeps none of the others
// back. An item that no longer lies where it was found (a folder on its way has
// become a link) is not moved and fails. The completion runs later on the main
// thread, once.
void uninstall(const InstalledApp &app, const QList<Leftover> &leftovers, const Completion &completion,
               int quitWaitMs = 1000);

// Whether a file name in the Library belongs to Apple, to the global preferences
// domain or to this program, so that it is never offered as a leftover.
bool isProtected(const QString &fileName);

// The identifier and name rules for one Library entry (see leftovers()).
bool matches(const QString &fileName, const std::optional<QString> &bundleID, const QString &name, bool byName);

} // namespace Uninstaller
