/*
 * Runs a check script to learn whether a tweak is in effect, and wraps the apply and undo scripts
 * as commands for the caller to run. The captured state is "on" or "off", taken from the check's
 * exit status, and revertCommands and show test for those same two words.
 */
#include "Tweaks/ShellAction.h"

#include "System/Shell.h"

ShellAction::ShellAction(QString apply, std::optional<QString> undo, QString check, bool admin)
    : m_apply(std::move(apply))
    , m_undo(std::move(undo))
    , m_check(std::move(check))
    , m_admin(admin)
{
}

QString ShellAction::target() const
{
    // A script of 61 characters shows its first 60 and an ellipsis; one of 60 is shown whole.
    if (m_apply.size() <= 60)
        return m_apply;
    return m_apply.left(60) + QStringLiteral("\u2026");
}

bool ShellAction::isApplied() const
{
    return Shell::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), m_check}).status == 0;
}

std::optional<QString> ShellAction::capture() const
{
    return isApplied() ? QStringLiteral("on") : QStringLiteral("off");
}

Command ShellAction::shell(const QString &script) const
{
    return Command{{QStringLiteral("/bin/sh"), QStringLiteral("-c"), script}, m_admin};
}

QList<Command> ShellAction::applyCommands() const
{
    return {shell(m_apply)};
}

// With no saved state the undo script is still returned if there is one, because only "on" holds
// it back.
QList<Command> ShellAction::revertCommands(const std::optional<QString> &previous) const
{
    // The check passed before the tweak was applied: there is nothing to undo.
    if (previous == QStringLiteral("on") || !m_undo)
        return {};
    return {shell(*m_undo)};
}

QString ShellAction::show(const std::optional<QString> &state) const
{
    if (state == QStringLiteral("on"))
        return QStringLiteral("On");
    if (state == QStringLiteral("off"))
        return QStringLiteral("Off");
    return QStringLiteral("\u2014");
}
