/*
 * Checks the DNS side of NetworkTools in two ways: its parsers and command builders get fixed
 * text, and its live functions run against the command-line tools of a SimMac. What those tools
 * answer is set through the simulated state, using setServices and setResolver. The speed tests
 * can also forward dig to a LoopbackDns server, which gives real replies with chosen delays and
 * response codes. Log checks then show which arguments reached the tools, so a test that counts
 * runs clears the log first if earlier steps used the same tool.
 */
#include "Maintenance/NetworkTools.h"
#include "System/Shell.h"

#include "support/LoopbackDns.h"
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// The reference refers to an element of what providers() returns, so it depends on that list
// living on after this call. An unknown id throws and fails the test.
const DNSProvider &provider(const QString &id)
{
    for (const DNSProvider &p : NetworkTools::providers())
        if (p.id == id)
            return p;
    throw std::runtime_error("no provider " + id.toStdString());
}

// Describes one enabled service in the form the simulated network state holds. The hardware port
// gets the same text as the name, and without a dns argument the service has no servers of its
// own.
QJsonObject service(const QString &name, const QString &device, const QJsonArray &dns = {})
{
    return QJsonObject{{"name", name}, {"port", name}, {"device", device}, {"enabled", true}, {"dns", dns}};
}

// Replaces the whole list of services; other entries of the network state, such as the default
// route, stay as they are.
void setServices(SimMac &mac, const QJsonArray &services)
{
    mac.updateState("network", [&](QJsonObject &s) { s["services"] = services; });
}

// QJsonObject values are copies, so the resolvers are taken out, changed and put back. Answers set
// earlier for other addresses are kept, while a second call for the same address replaces the
// first.
void setResolver(SimMac &mac, const QString &address, const QJsonObject &answer)
{
    mac.updateState("dns", [&](QJsonObject &s) {
        QJsonObject resolvers = s.value("resolvers").toObject();
        resolvers[address] = answer;
        s["resolvers"] = resolvers;
    });
}

} // namespace

TEST(NetworkTools, ProviderAndFlushTablesAndTheSetCommand)
{
    QStringList rows;
    for (const DNSProvider &p : NetworkTools::providers())
        rows << p.id + ": " + p.name + " [" + p.servers.join(", ") + "] " + p.note;
    EXPECT_EQ(rows, (QStringList{
                        "auto: Automatic (router) [] What your router or ISP hands out",
                        "cloudflare: Cloudflare [1.1.1.1, 1.0.0.1] Fast, privacy-focused",
                        "google: Google [8.8.8.8, 8.8.4.4] Fast and widely reachable",
                        "quad9: Quad9 [9.9.9.9, 149.112.112.112] Blocks known malicious domains",
                        "opendns: OpenDNS [208.67.222.222, 208.67.220.220] Cisco, optional filtering",
                    }));
    EXPECT_EQ(NetworkTools::flushCommands(),
              (QList<Command>{{{"/usr/bin/dscacheutil", "-flushcache"}, true, false, false},
                              {{"/usr/bin/killall", "-HUP", "mDNSResponder"}, true, true, false}}));
    // "Empty" is the word networksetup takes for clearing the servers. The automatic provider has
    // none, and a command that ended after the service name would be incomplete.
    EXPECT_EQ(NetworkTools::setDNSCommand("Wi-Fi", provider("auto")),
              (Command{{"/usr/sbin/networksetup", "-setdnsservers", "Wi-Fi", "Empty"}, true, false, false}));
    // Blanks and a slash in a service name must not split it: it stays one element of the argument
    // list.
    EXPECT_EQ(NetworkTools::setDNSCommand("USB 10/100 LAN", provider("quad9")),
              (Command{{"/usr/sbin/networksetup", "-setdnsservers", "USB 10/100 LAN", "9.9.9.9", "149.112.112.112"},
                       true, false, false}));
    // The tests with a loopback server index hosts[0] to hosts[4], so they depend on this count.
    EXPECT_EQ(NetworkTools::testHosts().size(), 5);
}

TEST(NetworkTools, RouteAndServiceListsNameTheActiveService)
{
    const QString route = "   route to: default\ndestination: default\n       mask: default\n"
                          "    gateway: 192.168.68.1\n  interface: en0\n      flags: <UP,GATEWAY>\n";
    EXPECT_EQ(NetworkTools::parseRouteDevice(route), "en0");
    EXPECT_EQ(NetworkTools::parseRouteDevice(""), std::nullopt);
    // An interface line without a value counts as no device, not as an empty name. In the next
    // check there are two such lines and the first one wins.
    EXPECT_EQ(NetworkTools::parseRouteDevice("   route to: default\n  interface: \n"), std::nullopt);
    EXPECT_EQ(NetworkTools::parseRouteDevice("  interface: utun3\n  interface: en0\n"), "utun3");

    // The name comes on the line before its device. Service 3 shows what has to be stripped: the
    // asterisk of a disabled service and the blanks around the name, giving "Old Ethernet".
    const QString order = "An asterisk (*) denotes that a network service is disabled.\n"
                          "(1) Wi-Fi\n(Hardware Port: Wi-Fi, Device: en0)\n\n"
                          "(2) USB LAN\n(Hardware Port: USB 10/100/1000 LAN, Device: en10)\n\n"
                          "(3)   *Old Ethernet  \n(Hardware Port: Ethernet, Device: en1)\n\n"
                          "(4) WireGuard\n(Hardware Port: com.wireguard.macos, Device: )\n\n";
    struct Case
    {
        QString output;
        QString device;
        std::optional<QString> service;
    };
    // en1 is looked up although en10 comes earlier in the text, so a match on the beginning of the
    // device name would wrongly give "USB LAN". In the fifth case the device line comes before any
    // name, and the name that follows must not be taken for it.
    const QList<Case> cases{
        {order, "en0", "Wi-Fi"},
        {order, "en10", "USB LAN"},
        {order, "en1", "Old Ethernet"},
        {order, "en2", std::nullopt},
        {"(Hardware Port: Wi-Fi, Device: en0)\n(1) Wi-Fi\n", "en0", std::nullopt},
        {"", "en0", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.device + " in " + c.output.left(40)).toStdString());
        EXPECT_EQ(NetworkTools::parseServiceName(c.output, c.device), c.service);
    }
}

TEST(NetworkTools, DnsServerAndQueryTimeOutputsAreRead)
{
    EXPECT_EQ(NetworkTools::parseDnsServers("There aren't any DNS Servers set on Wi-Fi."), QStringList{});
    EXPECT_EQ(NetworkTools::parseDnsServers("1.1.1.1\n\n  1.0.0.1 \n\n"), (QStringList{"1.1.1.1", "1.0.0.1"}));
    EXPECT_EQ(NetworkTools::parseQueryTime(";; Query time: 17 msec\n;; SERVER: 1.1.1.1#53(1.1.1.1)\n"), 17.0);
    EXPECT_EQ(NetworkTools::parseQueryTime(";; connection timed out; no servers could be reached"), std::nullopt);
    EXPECT_EQ(NetworkTools::parseQueryTime(""), std::nullopt);

    // The %1 is filled with each status in turn. The query time of 3 msec stays in the text
    // throughout, so a missing result from parseAnswerTime is due to the status alone.
    const QString header = ";; Got answer:\n;; ->>HEADER<<- opcode: QUERY, status: %1, id: 4711\n"
                           ";; flags: qr rd ra; QUERY: 1, ANSWER: 1, AUTHORITY: 0, ADDITIONAL: 1\n\n"
                           ";; Query time: 3 msec\n";
    EXPECT_EQ(NetworkTools::parseAnswerTime(header.arg("NOERROR")), 3.0);
    for (const char *status : {"SERVFAIL", "REFUSED", "NXDOMAIN", "FORMERR"}) {
        EXPECT_EQ(NetworkTools::parseStatus(header.arg(status)), status);
        EXPECT_EQ(NetworkTools::parseAnswerTime(header.arg(status)), std::nullopt) << status;
    }

    // The value at index count / 2 of the sorted times is taken, without averaging. Five times
    // give index 2, which is 25; two give index 1, the slower 30; the four values 12, 18, 25, 30
    // give index 2, again 25. An empty list has no typical time.
    EXPECT_EQ(NetworkTools::typicalTime({12, 30, 18, 25, 40}), 25.0);
    EXPECT_EQ(NetworkTools::typicalTime({12, 30}), 30.0);
    EXPECT_EQ(NetworkTools::typicalTime({30, 12, 18, 25}), 25.0);
    EXPECT_EQ(NetworkTools::typicalTime({7}), 7.0);
    EXPECT_EQ(NetworkTools::typicalTime({}), std::nullopt);
}

TEST(NetworkTools, ActiveServiceFollowsTheDefaultRouteOfEachMac)
{
    {
        // The blocks end the life of one simulated Mac before the next is set up.
        SimMac laptop("laptop");
        EXPECT_EQ(NetworkTools::activeService(), (NetworkTools::ActiveService{"Wi-Fi", "en0"}));
        // The interface is taken down: no default route, no service.
        ASSERT_EQ(laptop.tool("ifconfig", {"en0", "down"}, true).status, 0);
        EXPECT_EQ(NetworkTools::activeService(), std::nullopt);
    }
    {
        SimMac desktop("intel-desktop");
        EXPECT_EQ(NetworkTools::activeService(), (NetworkTools::ActiveService{"Ethernet", "en0"}));
        // A route over a device no service lists.
        desktop.updateState("network", [](QJsonObject &s) { s["route"] = QJsonObject{{"gateway", "10.0.0.1"}, {"interface", "utun4"}}; });
        EXPECT_EQ(NetworkTools::activeService(), std::nullopt);
        desktop.updateState("network", [](QJsonObject &s) { s.remove("route"); });
        EXPECT_EQ(NetworkTools::activeService(), std::nullopt);
        // With no route the tool writes its message to the error output and leaves the normal
        // output empty, which is the empty text that parseRouteDevice turns into no device.
        const ShellResult r = desktop.tool("route", {"-n", "get", "default"});
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "route: writing to routing socket: not in table");
    }
}

TEST(NetworkTools, DnsServersAreReadAndARefusalIsNoListOfServers)
{
    SimMac mac;
    EXPECT_EQ(NetworkTools::dnsServers("Wi-Fi"), QStringList{});
    setServices(mac, {service("Wi-Fi", "en0", {"9.9.9.9", "1.1.1.1"})});
    EXPECT_EQ(NetworkTools::dnsServers("Wi-Fi"), (QStringList{"9.9.9.9", "1.1.1.1"}));

    // The refusal is printed on the normal output, where the servers would otherwise be. Reading
    // its lines without recognising it would turn an error message into a server address.
    const ShellResult refused = mac.tool("networksetup", {"-getdnsservers", "Ethernet"});
    EXPECT_EQ(refused.status, 4);
    EXPECT_TRUE(refused.out.contains("is not a recognized network service")) << refused.out.toStdString();
    EXPECT_EQ(NetworkTools::dnsServers("Ethernet"), QStringList{});
}

TEST(NetworkTools, SwitchAndFlushRunAsRootBehindOnePrompt)
{
    SimMac mac;
    // Run without root both tools refuse, which shows that the success further down comes from
    // runAsAdmin.
    EXPECT_EQ(mac.tool("networksetup", {"-setdnsservers", "Wi-Fi", "1.1.1.1"}).status, 14) << "needs root";
    EXPECT_NE(mac.tool("dscacheutil", {"-flushcache"}).status, 0) << "needs root";

    // Three commands, the switch and the two flushes, go into one batch, so the user is asked for
    // a password once and not three times.
    QList<Command> batch{NetworkTools::setDNSCommand("Wi-Fi", provider("cloudflare"))};
    batch << NetworkTools::flushCommands();
    Shell::runAsAdmin(batch);
    EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 1);
    EXPECT_EQ(NetworkTools::dnsServers("Wi-Fi"), (QStringList{"1.1.1.1", "1.0.0.1"}));
    EXPECT_EQ(mac.state("dns").value("flushes").toInt(), 1);
    // The trailing underscore keeps the name apart from "signals", which Qt defines as a macro.
    const QJsonArray signals_ = mac.state("processes").value("signals").toArray();
    ASSERT_FALSE(signals_.isEmpty());
    EXPECT_EQ(signals_.last().toObject().value("name").toString(), "mDNSResponder");
    EXPECT_EQ(signals_.last().toObject().value("signal").toString(), "HUP");

    Shell::runAsAdmin({NetworkTools::setDNSCommand("Wi-Fi", provider("auto"))});
    EXPECT_EQ(NetworkTools::dnsServers("Wi-Fi"), QStringList{});
}

TEST(NetworkTools, SpeedTestAsksEachTargetThroughTheProvidersFirstServer)
{
    SimMac mac;
    // A spread of 0 gives the simulated resolver a fixed time, so the result can be compared
    // exactly.
    setResolver(mac, "1.1.1.1", {{"ms", 12}, {"spread", 0}});
    const std::optional<double> cloudflare = NetworkTools::benchmark(provider("cloudflare"));
    ASSERT_TRUE(cloudflare);
    EXPECT_EQ(*cloudflare, 12);
    QList<QStringList> expected;
    // One dig run per host, in the order of testHosts(), with a single try and a limit of 2
    // seconds. +comments is needed for the status line, without which parseAnswerTime accepts no
    // time.
    for (const QString &host : NetworkTools::testHosts())
        expected << QStringList{"@1.1.1.1", "+tries=1", "+time=2", "+noall", "+comments", "+stats", host};
    EXPECT_EQ(mac.runsOf("dig"), expected);

    // The router's provider asks the Mac's own resolver: the router, or the
    // service's own first server once one is set.
    mac.clearLog();
    setResolver(mac, "192.168.1.1", {{"ms", 30}, {"spread", 0}});
    EXPECT_EQ(NetworkTools::benchmark(provider("auto")), 30.0);
    // The first argument is an option and not an "@" address: for the automatic provider dig is
    // left to choose the system's resolver.
    EXPECT_EQ(mac.runsOf("dig").value(0).value(0), "+tries=1");
    setServices(mac, {service("Wi-Fi", "en0", {"1.1.1.1"})});
    EXPECT_EQ(NetworkTools::benchmark(provider("auto")), 12.0);

    setResolver(mac, "8.8.8.8", {{"timeout", true}});
    EXPECT_EQ(NetworkTools::benchmark(provider("google")), std::nullopt);
    // Wi-Fi still lists a server that answers in 12 ms, but with no default route that service is
    // no longer the active one, and the test has no result.
    mac.updateState("network", [](QJsonObject &s) { s.remove("route"); });
    EXPECT_EQ(NetworkTools::benchmark(provider("auto")), std::nullopt);
}

TEST(NetworkTools, SpeedTestAgainstALoopbackServerTakesTheMiddleTime)
{
    SimMac mac;
    const QStringList hosts = NetworkTools::testHosts();
    // The delays are deliberately out of order: the third host takes 30 ms, so picking the middle
    // answer without sorting would fall below the 40 checked here. The upper limit of 80, the next
    // delay, leaves room for the overhead of a real exchange.
    LoopbackDns server({{hosts[0], 10}, {hosts[1], 150}, {hosts[2], 30}, {hosts[3], 80}, {hosts[4], 40}});
    setResolver(mac, "1.1.1.1", {{"forward", server.address()}});

    const std::optional<double> ms = NetworkTools::benchmark(provider("cloudflare"));
    ASSERT_TRUE(ms);
    // Sorted 10, 30, 40, 80, 150: the middle one is the 40 ms answer.
    EXPECT_GE(*ms, 40);
    EXPECT_LT(*ms, 80);
    // Also proves that the names were asked in the order of the list.
    EXPECT_EQ(server.asked(), hosts);
}

// A quick refusal or server failure is no answer, and a provider that left any
// name unanswered failed the test: no middle time of the names it did answer.
TEST(NetworkTools, SpeedTestFailsAProviderThatDidNotAnswerEveryName)
{
    SimMac mac;
    const QStringList hosts = NetworkTools::testHosts();
    // Every name answers after 1 ms, so a provider that refuses quickly would look like the
    // fastest one if the response code were ignored.
    QHash<QString, int> quick;
    for (const QString &host : hosts)
        quick.insert(host, 1);
    struct Case
    {
        const char *name;
        QHash<QString, int> delays;
        QHash<QString, int> codes;
    };
    // The numbers are DNS response codes: 2 is SERVFAIL, 3 is NXDOMAIN and 5 is REFUSED. In the
    // last case hosts[4] has no delay entry, and the server leaves that name unanswered.
    const Case cases[] = {
        {"SERVFAIL to every name", quick, {{hosts[0], 2}, {hosts[1], 2}, {hosts[2], 2}, {hosts[3], 2}, {hosts[4], 2}}},
        {"REFUSED to every name", quick, {{hosts[0], 5}, {hosts[1], 5}, {hosts[2], 5}, {hosts[3], 5}, {hosts[4], 5}}},
        {"SERVFAIL to one name", quick, {{hosts[2], 2}}},
        {"NXDOMAIN to one name", quick, {{hosts[4], 3}}},
        {"four of five names answered", {{hosts[0], 1}, {hosts[1], 1}, {hosts[2], 1}, {hosts[3], 1}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new server is started for each case, so its address has to be handed to the resolver
        // again.
        LoopbackDns server(c.delays, c.codes);
        setResolver(mac, "1.1.1.1", {{"forward", server.address()}});
        EXPECT_EQ(NetworkTools::benchmark(provider("cloudflare")), std::nullopt);
        // One bad answer settles the result, yet the remaining names are still sent.
        EXPECT_EQ(server.asked(), hosts) << "every name is still asked";
    }
}

TEST(NetworkTools, DigPrintsTheStatusOfTheReplyItGot)
{
    SimMac mac;
    // Both names get a reply after 1 ms; they differ only in the response code, 5 for the second.
    LoopbackDns server({{"example.com", 1}, {"refused.example", 1}}, {{"refused.example", 5}});
    setResolver(mac, "1.1.1.1", {{"forward", server.address()}});
    const QStringList args{"@1.1.1.1", "+tries=1", "+time=1", "+noall", "+comments", "+stats"};
    const ShellResult ok = mac.tool("dig", args + QStringList{"example.com"});
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(ok.out.startsWith(";; Got answer:\n;; ->>HEADER<<- opcode: QUERY, status: NOERROR, id: "))
        << ok.out.toStdString();
    EXPECT_TRUE(ok.out.contains(";; flags: qr rd ra; QUERY: 1, ANSWER: 0, AUTHORITY: 0, ADDITIONAL: 0\n"))
        << ok.out.toStdString();
    EXPECT_EQ(NetworkTools::parseStatus(ok.out), "NOERROR");
    ASSERT_TRUE(NetworkTools::parseAnswerTime(ok.out));

    const ShellResult refused = mac.tool("dig", args + QStringList{"refused.example"});
    // dig's exit status says whether a reply arrived, not whether it was a good one. A refusal
    // therefore exits with 0 and carries a query time, and only the status line lets
    // parseAnswerTime reject it.
    EXPECT_EQ(refused.status, 0) << "a refusal is a reply";
    EXPECT_EQ(NetworkTools::parseStatus(refused.out), "REFUSED");
    EXPECT_TRUE(NetworkTools::parseQueryTime(refused.out));
    EXPECT_EQ(NetworkTools::parseAnswerTime(refused.out), std::nullopt);

    // Without +comments only the statistics, as before.
    const ShellResult plain = mac.tool("dig", {"@1.1.1.1", "+noall", "+stats", "example.com"});
    EXPECT_TRUE(plain.out.startsWith(";; Query time: ")) << plain.out.toStdString();
    EXPECT_EQ(NetworkTools::parseStatus(plain.out), std::nullopt);
    EXPECT_EQ(NetworkTools::parseAnswerTime(plain.out), std::nullopt) << "no status, no proof of an answer";
}

TEST(NetworkTools, DigForwardsOnlyToTheLoopbackNetwork)
{
    SimMac mac;
    for (const char *target : {"192.0.2.10:53", "8.8.8.8", "localhost:53", "[::1]:53"}) {
        SCOPED_TRACE(target);
        setResolver(mac, "1.1.1.1", {{"forward", target}});
        const ShellResult r = mac.tool("dig", {"@1.1.1.1", "+tries=1", "+time=1", "+noall", "+stats", "example.com"});
        // A rejected target looks like an unreachable server on the normal output, while the error
        // output names the permitted range.
        EXPECT_EQ(r.status, 9);
        EXPECT_EQ(r.out, ";; connection timed out; no servers could be reached");
        EXPECT_TRUE(r.err.contains("127.0.0.0/8")) << r.err.toStdString();
    }
    // Five numbers don't make an IPv4 address; this gives a different status, 10, from the 9 of a
    // server that can't be reached.
    EXPECT_EQ(mac.tool("dig", {"@9.9.9.9.9", "example.com"}).status, 10);
}

// A service name from the system reaches networksetup as one argument, as this
// user and behind the administrator prompt's shell.
TEST(NetworkTools, HostileServiceNamesStayOneArgumentAndRunNothingElse)
{
    SimMac mac;
    // Each name would do something else if a shell read it or a tool took it for an option: quotes
    // end early, $( ) and backticks run a command, a semicolon or a line break starts a new one,
    // and a leading dash looks like a switch. The touch commands would leave a file whose name
    // starts with "pwned".
    const QStringList names{
        "Joe's Wi-Fi", "say \"hi\"", "$(touch $HOME/pwned-subst)", "LAN; touch $HOME/pwned-semi",
        "two\nlines; touch $HOME/pwned-newline", "-listallnetworkservices", "`touch $HOME/pwned-tick`",
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        setServices(mac, {service(name, "en0", {"9.9.9.9"})});
        // The service listing is read line by line, so a name with a line break can't be recovered
        // from it. Reading and setting its servers is still checked below.
        if (!name.contains('\n')) {
            EXPECT_EQ(NetworkTools::activeService(), (NetworkTools::ActiveService{name, "en0"}));
        }
        // activeService runs tools too; clearing the log here leaves the three networksetup calls
        // that follow as the full list to compare.
        mac.clearLog();
        EXPECT_EQ(NetworkTools::dnsServers(name), QStringList{"9.9.9.9"});
        // This call takes the other route, through the administrator prompt's shell, where the
        // name has to be quoted to arrive unchanged.
        Shell::runAsAdmin({NetworkTools::setDNSCommand(name, provider("google"))});
        EXPECT_EQ(NetworkTools::dnsServers(name), (QStringList{"8.8.8.8", "8.8.4.4"}));
        EXPECT_EQ(mac.runsOf("networksetup"), (QList<QStringList>{{"-getdnsservers", name},
                                                                  {"-setdnsservers", name, "8.8.8.8", "8.8.4.4"},
                                                                  {"-getdnsservers", name}}));
    }
    // Looks in the folder that $HOME stood for in the names above, after all of them have been
    // used; a single file there means that part of a name was run as a command.
    const QStringList leftovers = QDir(qEnvironmentVariable("HOME")).entryList({"pwned*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(", ").toStdString();
}
