#pragma once

#include "Tweaks/ActionDefinition.h"
#include "Tweaks/TweakAction.h"

// Builds the action kind a catalog action names.
namespace ActionFactory {

// Throws ZorError::definition with the reason when the definition does not make a
// valid action: an unknown type, a key its type needs missing, or a number that is
// not finite or does not fit the 64-bit integer it must become.
ActionPtr make(const ActionDefinition &def);

} // namespace ActionFactory
