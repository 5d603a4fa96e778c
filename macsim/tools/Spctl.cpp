// spctl: Gatekeeper's assessment status, kept in var/macsim/spctl.json ("assessments": bool).
#include "MacSim.h"

using namespace MacSim;

namespace {

// Prints the stored assessment status and mirrors it in the exit code, 0 for enabled and 1 for
// disabled; any first argument but `--status` gives 2.
int run(Context &ctx)
{
    if (ctx.args.value(0) != QLatin1String("--status")) {
        err(QStringLiteral("System Policy Basic Usage:\n       spctl --status\n"));
        return 2;
    }
    // A missing or non-boolean value reads as enabled, the same default layout uses when the
    // machine has no gatekeeper fact.
    const bool on = loadState(ctx.root, QStringLiteral("spctl")).value(QStringLiteral("assessments")).toBool(true);
    out(on ? QStringLiteral("assessments enabled\n") : QStringLiteral("assessments disabled\n"));
    return on ? 0 : 1;
}

void layout(const InitContext &ctx)
{
    saveState(ctx.root, QStringLiteral("spctl"),
              QJsonObject{{"assessments", ctx.machine.value(QStringLiteral("gatekeeper")).toBool(true)}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("spctl"), {QStringLiteral("/usr/sbin/spctl")}, run, layout);
