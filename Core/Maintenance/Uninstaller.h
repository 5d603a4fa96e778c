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
// equal names keep their discovery order), every size absent. Blocking.
QList<InstalledApp> apps();

// The application's leftovers in the user's Library, each measured, in folder
// order. Links are listed as themselves: never followed. Blocking.
QList<Leftover> leftovers(const InstalledApp &app);

// Asks a running copy of the application to quit and, when one ran, waits
// `quitWaitMs` on this thread; then moves the bundle and the leftovers to the
// Trash, each on its own, so that one that cannot move keeps none of the others
// back. The completion runs later on the main thread, once.
void uninstall(const InstalledApp &app, const QList<Leftover> &leftovers, const Completion &completion,
               int quitWaitMs = 1000);

// Whether a file name in the Library belongs to Apple or to this program, so that
// it is never offered as a leftover.
bool isProtected(const QString &fileName);

// The identifier and name rules for one Library entry (see leftovers()).
bool matches(const QString &fileName, const std::optional<QString> &bundleID, const QString &name, bool byName);

} // namespace Uninstaller
