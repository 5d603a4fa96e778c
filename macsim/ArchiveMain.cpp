// macsim-archive: the tools that need libarchive (ditto), apart so that no other
// tool loads it. The macsim entry hands them over under their own name.
#include "MacSim.h"

#include <QCoreApplication>

#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> status = MacSim::runCalledTool(argc, argv))
        return *status;
    MacSim::err(QStringLiteral("usage: macsim-archive <tool> [args...]\n"));
    return 64;
}
