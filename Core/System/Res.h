#pragma once

#include <QString>

namespace Res {

// The resource folder holding tweaks.json, Fonts/ and Mascot/. Resolved once.
QString root();

// Resolution from a given application folder (the folder of the executable).
QString rootFor(const QString &appDir);

} // namespace Res
