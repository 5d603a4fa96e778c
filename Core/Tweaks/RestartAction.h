#pragma once

#include "Tweaks/TweakAction.h"

// Restarts a process so that it picks up changed settings; run after every other
// command of a batch, once.
class RestartAction : public TweakAction
{
public:
    explicit RestartAction(QString process);

    QString target() const override;
    bool hasState() const override { return false; }
    bool needsAdmin() const override { return false; }
    bool isApplied() const override { return true; }
    std::optional<QString> capture() const override { return std::nullopt; }
    QList<Command> applyCommands() const override;
    QList<Command> revertCommands(const std::optional<QString> &previous) const override;

    const QString &process() const { return m_process; }

private:
    QString m_process;
};
