#pragma once

#include "Tweaks/TweakDefinition.h"

#include <QString>

// The alert the window raises before switching on a risky tweak.
namespace ConfirmAlert {

// The tweak's confirmation text when it has one, else its caution, else the
// generic line for a high-risk tweak.
QString message(const TweakDefinition &def);

} // namespace ConfirmAlert
