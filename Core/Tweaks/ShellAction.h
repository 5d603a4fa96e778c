/*
 * Declares an action whose state is the result of a check script rather than a stored value, so
 * saving and reverting work with on or off only.
 */
#pragma once

#include "Tweaks/TweakAction.h"

// A pair of shell commands with a test whose exit status 0 means "in effect".
class ShellAction : public TweakAction
{
public:
    ShellAction(QString apply, std::optional<QString> undo, QString check, bool admin);

    QString target() const override;
    bool hasState() const override { return true; }
    bool needsAdmin() const override { return m_admin; }
    bool isApplied() const override;
    std::optional<QString> capture() const override;
    QList<Command> applyCommands() const override;
    QList<Command> revertCommands(const std::optional<QString> &previous) const override;
    QString show(const std::optional<QString> &state) const override;

private:
    Command shell(const QString &script) const;

    QString m_apply;
    // When absent, revertCommands gives no commands and the change stays.
    std::optional<QString> m_undo;
    QString m_check;
    // Covers the apply and undo commands; the check runs without it.
    bool m_admin;
};
