// dscacheutil -flushcache: empties the (simulated) directory-services cache as
// root, counting each flush in dns.json ("flushes").
#include "MacSim.h"

using namespace MacSim;

namespace {

int run(Context &ctx)
{
    if (ctx.args != QStringList{QStringLiteral("-flushcache")}) {
        err(QStringLiteral("Usage: dscacheutil -h\n       dscacheutil -flushcache\n"));
        return 64;
    }
    if (!ctx.asRoot) {
        err(QStringLiteral("Unable to flush cache: Operation not permitted\n"));
        return 1;
    }
    updateState(ctx.root, QStringLiteral("dns"), [](QJsonObject &state) {
        state.insert(QStringLiteral("flushes"), state.value(QStringLiteral("flushes")).toInt() + 1);
    });
    return 0;
}

} // namespace

MACSIM_TOOL(QStringLiteral("dscacheutil"), {QStringLiteral("/usr/bin/dscacheutil")}, run, {});
