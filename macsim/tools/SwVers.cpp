// sw_vers: the macOS product name, version and build, from the machine's facts.
#include "MacSim.h"

using namespace MacSim;

namespace {

// Answers straight from the machine's facts and keeps no state, hence the null layout at
// registration. Only the first argument counts.
int run(Context &ctx)
{
    const QString version = ctx.machine.value(QStringLiteral("macOS")).toString();
    const QString build = ctx.machine.value(QStringLiteral("build")).toString();
    const QString flag = ctx.args.value(0);
    // An absent first argument and an empty one both give the full three-line report.
    if (flag.isEmpty()) {
        // Passing both values to one arg call replaces them in a single pass, so a percent sign
        // inside the version can't be taken for a placeholder.
        out(QStringLiteral("ProductName:\t\tmacOS\nProductVersion:\t\t%1\nBuildVersion:\t\t%2\n").arg(version, build));
        return 0;
    }
    if (flag == QLatin1String("-productName"))
        out(QStringLiteral("macOS\n"));
    else if (flag == QLatin1String("-productVersion"))
        out(version + QLatin1Char('\n'));
    else if (flag == QLatin1String("-buildVersion"))
        out(build + QLatin1Char('\n'));
    else {
        err(QStringLiteral("Usage: sw_vers [-productName|-productVersion|-productVersionExtra|-buildVersion]\n"));
        return 1;
    }
    return 0;
}

} // namespace

MACSIM_TOOL(QStringLiteral("sw_vers"), {QStringLiteral("/usr/bin/sw_vers")}, run, nullptr);
