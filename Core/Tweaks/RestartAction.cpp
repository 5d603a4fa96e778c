/*
 * Describes a killall of one process, the same command for applying and reverting.
 */
#include "Tweaks/RestartAction.h"

RestartAction::RestartAction(QString process)
    : m_process(std::move(process))
{
}

QString RestartAction::target() const
{
    return QStringLiteral("Restart ") + m_process;
}

QList<Command> RestartAction::applyCommands() const
{
    // Not an administrator command; its failure is ignored, and the restart mark lets the engine
    // defer it.
    return {Command{{QStringLiteral("/usr/bin/killall"), m_process}, false, true, true}};
}

QList<Command> RestartAction::revertCommands(const std::optional<QString> &) const
{
    return applyCommands();
}
