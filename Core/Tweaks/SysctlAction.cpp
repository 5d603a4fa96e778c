/*
 * Reads a kernel variable with sysctl and describes writes to it as administrator commands.
 * Reading goes through capture(), whose text isApplied compares with the wanted value, and apply
 * and revert both build their command in set().
 */
#include "Tweaks/SysctlAction.h"

#include "System/Shell.h"

SysctlAction::SysctlAction(QString name, qint64 value)
    : m_name(std::move(name))
    , m_value(value)
{
}

QString SysctlAction::target() const
{
    return QStringLiteral("sysctl ") + m_name;
}

std::optional<QString> SysctlAction::capture() const
{
    const ShellResult r = Shell::run(QStringLiteral("/usr/sbin/sysctl"), {QStringLiteral("-n"), m_name});
    if (r.status != 0)
        return std::nullopt;
    return r.out;
}

bool SysctlAction::isApplied() const
{
    // A failed read gives an empty optional, which equals no text, so the tweak counts as not
    // applied.
    return capture() == QString::number(m_value);
}

Command SysctlAction::set(const QString &text) const
{
    return Command{{QStringLiteral("/usr/sbin/sysctl"), QStringLiteral("-w"), m_name + QLatin1Char('=') + text}, true};
}

QList<Command> SysctlAction::applyCommands() const
{
    return {set(QString::number(m_value))};
}

QList<Command> SysctlAction::revertCommands(const std::optional<QString> &previous) const
{
    // There is no default to fall back on, so without a saved value nothing is written.
    if (!previous)
        return {};
    return {set(*previous)};
}
