#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The simulated Mac's network, var/macsim/network.json, shared by route,
// networksetup and dig: {"services": [{name, port, device, enabled, dns: [...]}],
// "route": {gateway, interface}}. No "route" means no default route.
namespace NetworkState {

QJsonObject load(const QString &root);

// The default route, unless there is none or its interface is down (ifconfig.json).
std::optional<QJsonObject> defaultRoute(const QString &root);

// The service by name, or nothing.
std::optional<QJsonObject> service(const QJsonObject &network, const QString &name);

// The service whose device carries the default route, or nothing.
std::optional<QJsonObject> routedService(const QString &root);

} // namespace NetworkState
