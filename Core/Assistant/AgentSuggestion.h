#pragma once

#include <QString>

#include <optional>

// A button the assistant offers with its answer; nothing happens until the user
// presses it.
struct AgentSuggestion
{
    QString kind;   // "tweak", "action" or "page"
    QString target; // the tweak id as the catalog spells it, the action id, or the page name
    QString label;
    std::optional<QString> detail; // the model's reason, for tweaks and actions

    friend bool operator==(const AgentSuggestion &, const AgentSuggestion &) = default;
};
