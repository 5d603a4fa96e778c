// ditto runs in macsim-archive, the one program that links libarchive; it is
// registered here for its link in the simulated Mac.
#include "MacSim.h"

MACSIM_TOOL(QStringLiteral("ditto"), {QStringLiteral("/usr/bin/ditto")}, {}, {});
