#pragma once

#include <QString>

// Maps the macOS paths the program uses onto the Mac it runs against.
// On Linux that is a simulated Mac: a folder laid out like a Mac's root,
// named by ZORVEK_SYSTEM_ROOT or, when unset, the one the build laid out.
namespace SystemRoot {

// The simulated Mac's root folder; empty when running against the real system.
QString root();

// Replaces the root for the rest of the process (tests, and main before any work).
void setRoot(const QString &root);

// True when a simulated Mac is in use.
bool simulated();

// An absolute macOS path (a program or a system folder) as a path on this machine.
// Relative paths are returned unchanged.
QString path(const QString &macPath);

// The reverse of path(): a path on this machine inside the simulated Mac as the
// Mac names it ("/Applications/Foo.app"); any other path unchanged.
QString macPath(const QString &path);

// The user's home folder: the simulated user's <root>/Users/<name>, or $HOME.
QString home();

// A path below the user's home folder, e.g. "Library/Preferences".
QString homePath(const QString &relative);

// The simulated user's short name and numeric id (the real ones outside a simulation).
QString userName();
unsigned userId();

// Exports the resolved root to the environment, so child processes (the simulated
// Mac's own tools among them) act on the same Mac.
void exportToEnvironment();

// The folder holding the running executable.
QString executableDir();

} // namespace SystemRoot
