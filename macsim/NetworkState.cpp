/*
 * Answers questions about the simulated Mac's network from two saved states, the network one and
 * the ifconfig one. The route lookup checks its interface against the ifconfig list, and the
 * routed-service lookup starts from that result. Each query loads the state again rather than
 * keeping a copy.
 */
#include "NetworkState.h"

#include "MacSim.h"

#include <QJsonArray>

namespace NetworkState {

QJsonObject load(const QString &root)
{
    return MacSim::loadState(root, QStringLiteral("network"));
}

std::optional<QJsonObject> defaultRoute(const QString &root)
{
    const QJsonValue route = load(root).value(QStringLiteral("route"));
    if (!route.isObject())
        return std::nullopt;
    const QString device = route.toObject().value(QStringLiteral("interface")).toString();
    const QJsonArray interfaces =
        MacSim::loadState(root, QStringLiteral("ifconfig")).value(QStringLiteral("interfaces")).toArray();
    // Only an interface listed under this name without a true "up" hides the route; one missing
    // from the list leaves it standing.
    for (const QJsonValue &i : interfaces)
        if (i.toObject().value(QStringLiteral("name")).toString() == device
            && !i.toObject().value(QStringLiteral("up")).toBool())
            return std::nullopt;
    return route.toObject();
}

std::optional<QJsonObject> service(const QJsonObject &network, const QString &name)
{
    for (const QJsonValue &s : network.value(QStringLiteral("services")).toArray())
        if (s.toObject().value(QStringLiteral("name")).toString() == name)
            return s.toObject();
    return std::nullopt;
}

std::optional<QJsonObject> routedService(const QString &root)
{
    const std::optional<QJsonObject> route = defaultRoute(root);
    if (!route)
        return std::nullopt;
    const QString device = route->value(QStringLiteral("interface")).toString();
    // The first service on the device wins, whatever its "enabled" says: with the route on en0, a
    // fresh desktop gives Ethernet, a laptop Wi-Fi.
    for (const QJsonValue &s : load(root).value(QStringLiteral("services")).toArray())
        if (s.toObject().value(QStringLiteral("device")).toString() == device)
            return s.toObject();
    return std::nullopt;
}

} // namespace NetworkState
