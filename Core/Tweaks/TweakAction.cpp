#include "Tweaks/TweakAction.h"

QString TweakAction::show(const std::optional<QString> &state) const
{
    return state.value_or(QStringLiteral("\u2014"));
}

std::optional<QString> TweakAction::unsavable(const std::optional<QString> &) const
{
    return std::nullopt;
}

std::optional<QString> TweakAction::revertTarget(const std::optional<QString> &) const
{
    return std::nullopt;
}
