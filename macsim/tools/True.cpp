// true: does nothing, successfully (what `arch -x86_64 /usr/bin/true` runs).
#include "MacSim.h"

MACSIM_TOOL(QStringLiteral("true"), {QStringLiteral("/usr/bin/true")}, [](MacSim::Context &) { return 0; }, nullptr);
