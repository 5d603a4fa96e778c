/*
 * Builds a tweak and works out once whether any of its actions needs administrator rights.
 */
#include "Tweaks/Tweak.h"

#include <algorithm>

// The last initializer reads the member m_actions, as the parameter is moved from by then;
// m_actions must stay declared before m_needsAdmin.
Tweak::Tweak(TweakDefinition def, QList<ActionPtr> actions)
    : m_def(std::move(def))
    , m_actions(std::move(actions))
    , m_needsAdmin(std::any_of(m_actions.cbegin(), m_actions.cend(), [](const ActionPtr &a) { return a->needsAdmin(); }))
{
}
