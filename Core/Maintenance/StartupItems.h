#pragma once

#include "Maintenance/StartupItem.h"
#include "System/Command.h"

#include <QList>
#include <QSet>
#include <QString>

// The third-party launchd jobs that start with the Mac: the user's own login
// agents, the agents of every user and the system daemons, each switched on or
// off through launchctl. Stateless and blocking: call it off the main thread.
namespace StartupItems {

// Every job of the three folders that is not Apple's own, sorted by scope, then
// by label in lower case. Never fails: what cannot be read is left out.
QList<StartupItem> list();

// The two launchctl commands that switch the job on (enable, bootstrap) or off
// (disable, bootout). The second one's failure is ignored; system jobs need
// administrator rights.
QList<Command> commands(const StartupItem &item, bool enable);

// Runs those commands: a system job's behind one administrator prompt, the
// others as this user. Throws ZorError on failure.
void set(const StartupItem &item, bool enabled);

// The labels `launchctl print-disabled` reports as switched off.
QSet<QString> parseDisabled(const QString &printDisabledOutput);

} // namespace StartupItems
