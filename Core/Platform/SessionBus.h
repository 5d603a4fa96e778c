#pragma once

#include <QByteArray>

// The desktop session's message bus (D-Bus), which the secret store and Qt's own
// desktop services reach. With no bus address given, D-Bus libraries would start
// ("autolaunch") a bus of their own, bound to whatever X display is set: one that
// outlives the program, and that ends the program when that display closes.
namespace SessionBus {

// Settles the address before anything uses D-Bus: an address already given is kept;
// otherwise the user's bus at $XDG_RUNTIME_DIR/bus when one is running there, else an
// address that fails at once, so no library starts a bus. Call at the very start.
void settle();

// The address the session bus would be reached at, settled or not; empty when there
// is none to reach.
QByteArray address();

// True when there is a session bus to try.
bool available();

} // namespace SessionBus
