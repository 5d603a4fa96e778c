/*
 * Declares an action on a kernel variable that applies an integer but captures and restores plain
 * text.
 */
#pragma once

#include "Tweaks/TweakAction.h"

// A kernel variable, changed with `sysctl -w name=value`.
class SysctlAction : public TweakAction
{
public:
    SysctlAction(QString name, qint64 value);

    QString target() const override;
    bool hasState() const override { return true; }
    bool needsAdmin() const override { return true; }
    bool isApplied() const override;
    std::optional<QString> capture() const override;
    QList<Command> applyCommands() const override;
    // Gives no commands when `previous` is empty.
    QList<Command> revertCommands(const std::optional<QString> &previous) const override;

    const QString &name() const { return m_name; }
    qint64 value() const { return m_value; }

private:
    // Takes text so that a captured value goes back without being converted to a number.
    Command set(const QString &text) const;

    QString m_name;
    qint64 m_value;
};
