#pragma once

#include "System/Command.h"
#include "System/ShellResult.h"

#include <QList>

// Runs programs by absolute path. Stateless; callable from any thread.
namespace Shell {

// Starts `path` with `args`, waits for it and returns its trimmed output. The
// program ends with this process: it is killed when this process is.
// Never throws: a program that cannot be started gives status -1.
ShellResult run(const QString &path, const QStringList &args = {});

// Runs the commands as root in list order: through the privileged helper when it
// is enabled, otherwise behind one administrator password prompt for the whole list.
// Throws ZorError::admin when the prompt is refused or a command fails.
void runAsAdmin(const QList<Command> &commands);

// The AppleScript statement that runs `script` with administrator privileges.
QString adminStatement(const QString &script);

} // namespace Shell
