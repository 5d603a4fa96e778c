/*
 * Reads the Mac's network state by running the system's command-line tools and picking values out
 * of their printed text. The parse functions work on text alone, while activeService, dnsServers
 * and benchmark run a tool and hand its output to them. Finding the active service takes two
 * steps: the default route gives a device, and the device gives the service name that networksetup
 * expects. Changes are only built here as Command values, to be run by the caller. An empty server
 * list stands for the router's servers throughout.
 */
#include "Maintenance/NetworkTools.h"

#include "System/Shell.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kNetworksetup = QStringLiteral("/usr/sbin/networksetup");

// Blank lines are dropped, which parseServiceName relies on when it takes the line before a match.
QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

namespace NetworkTools {

// The "auto" row has no servers on purpose: benchmark then names no server to dig, and
// setDNSCommand writes "Empty". The table is built once, so the reference stays valid while the
// program runs.
const QList<DNSProvider> &providers()
{
    static const QList<DNSProvider> table{
        {QStringLiteral("auto"), QStringLiteral("Automatic (router)"), {}, QStringLiteral("What your router or ISP hands out")},
        {QStringLiteral("cloudflare"), QStringLiteral("Cloudflare"), {QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")},
         QStringLiteral("Fast, privacy-focused")},
        {QStringLiteral("google"), QStringLiteral("Google"), {QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4")},
         QStringLiteral("Fast and widely reachable")},
        {QStringLiteral("quad9"), QStringLiteral("Quad9"), {QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112")},
         QStringLiteral("Blocks known malicious domains")},
        {QStringLiteral("opendns"), QStringLiteral("OpenDNS"),
         {QStringLiteral("208.67.222.222"), QStringLiteral("208.67.220.220")}, QStringLiteral("Cisco, optional filtering")},
    };
    return table;
}

// The HUP signal does not end mDNSResponder; it makes the running daemon drop its cached answers.
const QList<Command> &flushCommands()
{
    static const QList<Command> commands{
        Command{{QStringLiteral("/usr/bin/dscacheutil"), QStringLiteral("-flushcache")}, true, false, false},
        Command{{QStringLiteral("/usr/bin/killall"), QStringLiteral("-HUP"), QStringLiteral("mDNSResponder")}, true, true, false},
    };
    return commands;
}

const QStringList &testHosts()
{
    // A game store, a chat service players use, the system's vendor, a game
    // publisher's store and a game publisher's site.
    static const QStringList hosts{
        QStringLiteral("store.steampowered.com"), QStringLiteral("discord.com"), QStringLiteral("www.apple.com"),
        QStringLiteral("store.epicgames.com"), QStringLiteral("www.riotgames.com"),
    };
    return hosts;
}

// The first "interface:" line decides: "  interface: en0" splits at the colon and its trimmed last
// piece is "en0".
std::optional<QString> parseRouteDevice(const QString &routeOutput)
{
    for (const QString &line : lines(routeOutput)) {
        if (!line.contains(QLatin1String("interface:")))
            continue;
        const QStringList pieces = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString device = pieces.isEmpty() ? QString() : pieces.last().trimmed();
        // A route without an interface name names no service.
        if (device.isEmpty())
            return std::nullopt;
        return device;
    }
    return std::nullopt;
}

// A service takes two lines, "(1) Wi-Fi" and then "(Hardware Port: Wi-Fi, Device: en0)". The
// device is looked for in the second, and the name comes from the line above it, less its
// position: "Wi-Fi".
std::optional<QString> parseServiceName(const QString &serviceOrderOutput, const QString &device)
{
    static const QRegularExpression position(QStringLiteral("^\\(\\d+\\)\\s*"));
    // The closing bracket keeps "en1" from matching "en10".
    const QString search = QStringLiteral("Device: ") + device + QLatin1Char(')');
    const QStringList list = lines(serviceOrderOutput);
    // Starts at 1 because a match reads the line before it.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (!list[i].contains(search))
            continue;
        QString name = list[i - 1];
        name.remove(position);
        name = name.trimmed();
        if (name.startsWith(QLatin1Char('*')))
            name = name.mid(1).trimmed();
        return name;
    }
    return std::nullopt;
}

QStringList parseDnsServers(const QString &output)
{
    // With no servers set the tool prints a sentence, which would otherwise be returned as a
    // server.
    if (output.contains(QLatin1String("aren't any")))
        return {};
    QStringList servers;
    for (const QString &line : lines(output)) {
        const QString server = line.trimmed();
        if (!server.isEmpty())
            servers << server;
    }
    return servers;
}

std::optional<double> parseQueryTime(const QString &digOutput)
{
    // From "Query time: 23 msec" this captures "Query time: 23", whose last word gives 23.
    static const QRegularExpression queryTime(QStringLiteral("Query time: \\d+"));
    const QRegularExpressionMatch m = queryTime.match(digOutput);
    if (!m.hasMatch())
        return std::nullopt;
    const QStringList pieces = m.captured().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const double ms = pieces.value(pieces.size() - 1).toDouble(&ok);
    return ok ? std::optional<double>(ms) : std::nullopt;
}

std::optional<QString> parseStatus(const QString &digOutput)
{
    // The dot does not match a line break, so the status must stand on the header's own line.
    static const QRegularExpression status(QStringLiteral("->>HEADER<<-.*\\bstatus: ([A-Z0-9]+)"));
    const QRegularExpressionMatch m = status.match(digOutput);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

std::optional<double> parseAnswerTime(const QString &digOutput)
{
    // A refusal or a server failure is a quick reply, not an answer.
    if (parseStatus(digOutput) != QLatin1String("NOERROR"))
        return std::nullopt;
    return parseQueryTime(digOutput);
}

// The list is taken by value, so sorting leaves the caller's order alone. Times 30, 12, 18, 90, 15
// sort to 12, 15, 18, 30, 90, and index 5 / 2 = 2 gives 18. An even count gives the upper of the
// two middle times.
std::optional<double> typicalTime(QList<double> times)
{
    if (times.isEmpty())
        return std::nullopt;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::optional<ActiveService> activeService()
{
    const std::optional<QString> device =
        parseRouteDevice(Shell::run(QStringLiteral("/sbin/route"), {"-n", "get", "default"}).out);
    if (!device)
        return std::nullopt;
    const std::optional<QString> service =
        parseServiceName(Shell::run(kNetworksetup, {QStringLiteral("-listnetworkserviceorder")}).out, *device);
    if (!service)
        return std::nullopt;
    return ActiveService{*service, *device};
}

// An empty list can mean either that no servers are set or that the tool failed.
QStringList dnsServers(const QString &service)
{
    const ShellResult r = Shell::run(kNetworksetup, {QStringLiteral("-getdnsservers"), service});
    // A refusal ("… is not a recognized network service.") is no list of servers.
    if (r.status != 0)
        return {};
    return parseDnsServers(r.out);
}

std::optional<double> benchmark(const DNSProvider &provider)
{
    QList<double> times;
    bool missed = false;
    // One try of two seconds bounds each lookup, so a silent provider costs about ten seconds over
    // the five hosts. The +noall option must come before +comments and +stats, as it switches off
    // what they switch back on.
    for (const QString &host : testHosts()) {
        // The header comment carries the reply's status.
        QStringList args{QStringLiteral("+tries=1"), QStringLiteral("+time=2"), QStringLiteral("+noall"),
                         QStringLiteral("+comments"), QStringLiteral("+stats"), host};
        // Only the provider's first server is timed; without one, dig asks the servers the system
        // is set to use.
        if (!provider.servers.isEmpty())
            args.prepend(QLatin1Char('@') + provider.servers.first());
        if (const std::optional<double> ms = parseAnswerTime(Shell::run(QStringLiteral("/usr/bin/dig"), args).out))
            times << *ms;
        else
            missed = true;
    }
    // A provider that left a name unanswered failed the test: its middle time
    // would hide that.
    if (missed)
        return std::nullopt;
    return typicalTime(times);
}

Command setDNSCommand(const QString &service, const DNSProvider &provider)
{
    QStringList args{kNetworksetup, QStringLiteral("-setdnsservers"), service};
    // networksetup takes the word "Empty" as clearing the service's own servers.
    if (provider.servers.isEmpty())
        args << QStringLiteral("Empty");
    else
        args << provider.servers;
    return Command{args, true, false, false};
}

} // namespace NetworkTools
