#pragma once

#include <QString>

// The application's own login item: whether it opens when the user logs in.
// On a simulated Mac the registration is var/macsim/loginitem.json ({"status":
// "enabled"} when registered); a non-empty text under "failure" makes every
// registration and removal fail with that description. Elsewhere it is the
// desktop's autostart entry (XDG autostart, "dev.zorvek.mac.desktop").
namespace LoginItem {

bool enabled();

// Both throw ServiceManagement::Error, whose description is shown to the user.
void registerItem();
void unregisterItem();

// The autostart entry's file outside a simulated Mac.
QString autostartPath();

} // namespace LoginItem
