// The applications macOS itself ships that the program opens: System Information.
#include "MacSim.h"
#include "SampleApp.h"

using namespace MacSim;

namespace {

void layout(const InitContext &ctx)
{
    SampleApp::make(ctx.root + QStringLiteral("/System/Applications/Utilities/System Information.app"),
                    QStringLiteral("com.apple.SystemProfiler"));
}

} // namespace

MACSIM_LAYOUT(layout);
