// The network services of a fresh simulated Mac (network.json): the built-in
// ports in System Settings' order, the first one carrying the default route to
// the router at 192.168.1.1 and no DNS servers set, so the router's are used.
// Laptops connect over Wi-Fi; desktops over Ethernet, with Wi-Fi on en1.
#include "MacSim.h"

#include <QJsonArray>

using namespace MacSim;

namespace {

QJsonObject service(const QString &name, const QString &device)
{
    return QJsonObject{{"name", name}, {"port", name}, {"device", device}, {"enabled", true}, {"dns", QJsonArray{}}};
}

void layout(const InitContext &ctx)
{
    QJsonArray services;
    if (ctx.machine.value(QStringLiteral("laptop")).toBool()) {
        services = {service("Wi-Fi", "en0"), service("Thunderbolt Bridge", "bridge0")};
    } else {
        services = {service("Ethernet", "en0"), service("Wi-Fi", "en1"), service("Thunderbolt Bridge", "bridge0")};
    }
    saveState(ctx.root, QStringLiteral("network"),
              QJsonObject{{"services", services},
                          {"route", QJsonObject{{"gateway", "192.168.1.1"}, {"interface", "en0"}}}});
}

} // namespace

MACSIM_LAYOUT(layout);
