#pragma once

#include "Maintenance/DNSProvider.h"
#include "System/Command.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The connection the Mac uses now, its DNS servers, how fast each DNS provider
// answers, and the commands that switch the servers and flush the DNS cache.
// Stateless and blocking: call it off the main thread. Nothing here needs
// administrator rights; the commands it builds do.
namespace NetworkTools {

struct ActiveService
{
    QString service; // the network service's name ("Wi-Fi")
    QString device;  // its interface ("en0")

    friend bool operator==(const ActiveService &, const ActiveService &) = default;
};

// The five providers, in the order of the page's rows and of a speed test.
const QList<DNSProvider> &providers();
// Empties the DNS cache: dscacheutil, then a hang-up for mDNSResponder (may fail).
const QList<Command> &flushCommands();
// The host names a speed test looks up through each provider.
const QStringList &testHosts();

// The service that carries the default route, or nothing.
std::optional<ActiveService> activeService();
// The DNS servers set for a service; empty when none are set (the router's are used).
QStringList dnsServers(const QString &service);
// The middle answer time of the test lookups through the provider, in ms; nothing
// unless every lookup was answered without error.
std::optional<double> benchmark(const DNSProvider &provider);
// Sets the service's DNS servers to the provider's ("Empty" for the router's).
Command setDNSCommand(const QString &service, const DNSProvider &provider);

// The tools' output as read above.
std::optional<QString> parseRouteDevice(const QString &routeOutput);
std::optional<QString> parseServiceName(const QString &serviceOrderOutput, const QString &device);
QStringList parseDnsServers(const QString &getDnsServersOutput);
std::optional<double> parseQueryTime(const QString &digOutput);
// The reply's status in dig's header comment ("NOERROR", "SERVFAIL"), if printed.
std::optional<QString> parseStatus(const QString &digOutput);
// The lookup's time when its reply's status is NOERROR; any other reply, or none,
// is no answer.
std::optional<double> parseAnswerTime(const QString &digOutput);
// The element at count ÷ 2 of the sorted times; nothing for no times.
std::optional<double> typicalTime(QList<double> times);

} // namespace NetworkTools
