#pragma once

#include <QString>

// The command-line modes that work on the tweak engine directly: the read-only
// status report, and applying or reverting one tweak. They print plain lines.
namespace StatusReport {

// Prints the Mac's profile and every tweak's state. Changes nothing.
void print();

// Applies (`apply`) or reverts one tweak as a batch of its own and prints the
// change, and what of it could not be recorded. Returns the exit status: 0 when it
// succeeded, 1 when the catalog cannot be loaded, the change failed or it could
// not be recorded, 2 when the catalog has no tweak with that id.
int change(const QString &id, bool apply);

} // namespace StatusReport
