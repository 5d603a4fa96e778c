#pragma once

#include "System/Command.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One system setting a tweak reads, changes and restores. Actions only read the
// system; every change is described as commands that the engine runs.
class TweakAction
{
public:
    virtual ~TweakAction() = default;

    // What the action touches, for history lines and the status listing.
    virtual QString target() const = 0;
    virtual bool hasState() const = 0;
    virtual bool needsAdmin() const = 0;
    // Whether the system holds the tweak's value now.
    virtual bool isApplied() const = 0;
    // The current state, from which revertCommands can restore it.
    virtual std::optional<QString> capture() const = 0;
    virtual QList<Command> applyCommands() const = 0;
    virtual QList<Command> revertCommands(const std::optional<QString> &previous) const = 0;
    // A captured state as the user sees it: the text itself, or "—" for none.
    virtual QString show(const std::optional<QString> &state) const;

    // Why applying over `captured` (what capture() gave) would lose the user's value
    // for good because it cannot be saved; nothing when applying is safe.
    virtual std::optional<QString> unsavable(const std::optional<QString> &captured) const;

    // The state that revertCommands(previous) must leave where their own exit
    // statuses do not tell (a command whose failure is ignored); nothing otherwise.
    virtual std::optional<QString> revertTarget(const std::optional<QString> &previous) const;
};

using ActionPtr = std::shared_ptr<const TweakAction>;
