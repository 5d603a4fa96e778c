// purge: flushes the disk cache. Only root may run it; each run is counted in
// var/macsim/purge.json as {"runs": n}.
#include "MacSim.h"

using namespace MacSim;

namespace {

int run(Context &ctx)
{
    if (!ctx.args.isEmpty()) {
        err(QStringLiteral("usage: purge\n"));
        return 1;
    }
    if (!ctx.asRoot) {
        err(QStringLiteral("Unable to purge disk buffers: Operation not permitted\n"));
        return 1;
    }
    updateState(ctx.root, QStringLiteral("purge"), [](QJsonObject &state) {
        state.insert(QStringLiteral("runs"), state.value(QStringLiteral("runs")).toInt() + 1);
    });
    return 0;
}

void layout(const InitContext &ctx)
{
    saveState(ctx.root, QStringLiteral("purge"), QJsonObject{{QStringLiteral("runs"), 0}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("purge"), {QStringLiteral("/usr/sbin/purge")}, run, layout);
