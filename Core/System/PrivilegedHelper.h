#pragma once

#include "System/Command.h"

#include <QList>
#include <QString>

#include <optional>

// Client of the privileged helper daemon, which runs administrator commands as
// root without a password prompt once the user has approved it.
namespace PrivilegedHelper {

struct Result
{
    bool handled = false;
    std::optional<QString> error;
};

// Runs the commands one by one through the daemon. `handled` false means the
// caller falls back to the password prompt for the whole list.
Result run(const QList<Command> &commands);

// One line describing the daemon's registration state.
QString statusText();

void install();
void uninstall();

} // namespace PrivilegedHelper
