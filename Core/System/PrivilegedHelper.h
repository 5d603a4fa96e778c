#pragma once

#include "System/Command.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// Client of the privileged helper daemon, which runs administrator commands as
// root without a password prompt once the user has approved it. The daemon is
// registered from the launchd property list "dev.zorvek.mac.helper.plist" and
// reached as the Mach service "dev.zorvek.mac.helper". Keeps no state between calls.
namespace PrivilegedHelper {

struct Result
{
    bool handled = false;
    std::optional<QString> error;
};

// How long each command's reply is awaited.
constexpr std::chrono::milliseconds kReplyWait = std::chrono::seconds(30);

// Runs the commands one by one through the daemon. `handled` false (the daemon is
// not enabled, does not handle a command, did not answer in time, or would not
// serve this process) means the caller falls back to the password prompt for the
// whole list.
Result run(const QList<Command> &commands, std::chrono::milliseconds wait = kReplyWait);

// One line describing the daemon's registration state.
QString statusText();

// Registers the daemon; when it then needs the user's approval, opens the Login
// Items settings. Throws ServiceManagement::Error, whose description is shown.
void install();
// Unregisters the daemon. Throws ServiceManagement::Error.
void uninstall();

} // namespace PrivilegedHelper
