// route: `route [-n] get default` from the default route of network.json. Without
// one (none set, or its interface down) it answers as macOS does: nothing on
// standard output, "not in table" on standard error.
#include "MacSim.h"
#include "NetworkState.h"

using namespace MacSim;

namespace {

int run(Context &ctx)
{
    QStringList args = ctx.args;
    args.removeAll(QStringLiteral("-n"));
    if (args != QStringList{QStringLiteral("get"), QStringLiteral("default")}) {
        err(QStringLiteral("usage: route [-dnqtv] command [[modifiers] args]\n"));
        return 64;
    }
    const std::optional<QJsonObject> route = NetworkState::defaultRoute(ctx.root);
    if (!route) {
        err(QStringLiteral("route: writing to routing socket: not in table\n"));
        return 0;
    }
    QString text;
    text += QStringLiteral("   route to: default\n");
    text += QStringLiteral("destination: default\n");
    text += QStringLiteral("       mask: default\n");
    text += QStringLiteral("    gateway: %1\n").arg(route->value(QStringLiteral("gateway")).toString());
    text += QStringLiteral("  interface: %1\n").arg(route->value(QStringLiteral("interface")).toString());
    text += QStringLiteral("      flags: <UP,GATEWAY,DONE,STATIC,PRCLONING,GLOBAL>\n");
    text += QStringLiteral(" recvpipe  sendpipe  ssthresh  rtt,msec    rttvar  hopcount      mtu     expire\n");
    for (int metric : {0, 0, 0, 0, 0, 0, 1500})
        text += QStringLiteral("%1  ").arg(metric, 8);
    text += QStringLiteral("%1 \n").arg(0, 8);
    out(text);
    return 0;
}

} // namespace

MACSIM_TOOL(QStringLiteral("route"), {QStringLiteral("/sbin/route")}, run, {});
