// The Network page's model, provider rows and ping figures over a store on a
// simulated Mac.
#include "DNSRowModel.h"
#include "NetworkModel.h"
#include "PingReadout.h"
#include "StoreWorld.h"

#include "Maintenance/NetworkTools.h"
#include "Monitor/SystemSampler.h"

#include "support/LoopbackDns.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Brings the model up to date with the simulated system. waitForWork has to come before
// processEvents, so that whatever the finished work queued for this thread is delivered before the
// caller reads the model. Tests call it a second time to pick up a state they have changed.
NetworkModel &loaded(AppModel &app)
{
    NetworkModel &network = *app.network();
    network.load();
    network.waitForWork();
    QCoreApplication::processEvents();
    return network;
}

// Replaces the whole answer for one address and keeps the others. The nested object is a copy, so
// it has to be stored back into the state after the change.
void setResolver(SimMac &mac, const QString &address, const QJsonObject &answer)
{
    mac.updateState("dns", [&](QJsonObject &s) {
        QJsonObject resolvers = s.value("resolvers").toObject();
        resolvers[address] = answer;
        s["resolvers"] = resolvers;
    });
}

// The zero spread goes with an exact figure, which lets the tests compare whole texts such as "21
// ms".
QJsonObject time(double ms)
{
    return QJsonObject{{"ms", ms}, {"spread", 0}};
}

// Flattens each row into one string, so that a single comparison covers name, marks, time, tint
// and button. A row without a time keeps both spaces around the empty text, as in "Google |  text
// | Use enabled".
QStringList rowLines(const DNSRowModel &rows)
{
    QStringList lines;
    for (int i = 0; i < rows.count(); ++i) {
        const QModelIndex at = rows.index(i);
        const auto text = [&](int role) { return rows.data(at, role).toString(); };
        // Each word brings its own leading space, so a flag that is off leaves no gap behind.
        const auto flag = [&](int role, const char *word) { return rows.data(at, role).toBool() ? QString(word) : QString(); };
        // The seven texts go into one arg call, which fills all the places in a single pass; a
        // percent sign inside a text is not taken for another place.
        lines << QStringLiteral("%1%2%3 | %4 %5 | %6%7")
                     .arg(text(DNSRowModel::NameRole), flag(DNSRowModel::CurrentRole, " [in use]"),
                          flag(DNSRowModel::FastestRole, " [fastest]"), text(DNSRowModel::TimeTextRole),
                          text(DNSRowModel::TimeTintRole), text(DNSRowModel::ButtonTextRole),
                          flag(DNSRowModel::ButtonEnabledRole, " enabled"));
    }
    return lines;
}

} // namespace

TEST(NetworkPage, CurrentProviderMatchesTheSetOrTheFirstServer)
{
    struct Case
    {
        QStringList dns;
        QString provider;
    };
    const QList<Case> cases{
        {{}, "auto"},
        {{"1.0.0.1", "1.1.1.1"}, "cloudflare"},
        {{"1.1.1.1", "1.1.1.1", "1.0.0.1"}, "cloudflare"},
        {{"8.8.8.8"}, "google"},
        {{"9.9.9.9", "1.1.1.1"}, "quad9"},
        {{"208.67.220.220", "208.67.222.222"}, "opendns"},
        {{"192.168.1.1"}, ""},
        {{"1.0.0.1"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dns.join(", ").toStdString());
        const std::optional<DNSProvider> p = NetworkModel::currentProvider(c.dns);
        // No match is written as an empty id, so that a missing provider can stand in the same
        // table.
        EXPECT_EQ(p ? p->id : QString(), c.provider);
    }
}

TEST(NetworkPage, RowAndPingTextsFollowTheirRules)
{
    // Row times are cut down to whole milliseconds, so 12.9 gives 12, while the ping texts below
    // round and turn 12.5 into 13.
    EXPECT_EQ(DNSRowModel::timeText(12.9), "12 ms");
    EXPECT_EQ(DNSRowModel::timeText(0.4), "0 ms");
    EXPECT_EQ(DNSRowModel::timeText(std::nullopt), "no answer");
    // Positions in the provider table matter here: 0 is the automatic entry, which has a sentence
    // in place of addresses, and 3 is Quad9.
    EXPECT_EQ(DNSRowModel::description(NetworkTools::providers()[0]), "What your router or ISP hands out");
    EXPECT_EQ(DNSRowModel::description(NetworkTools::providers()[3]),
              "9.9.9.9, 149.112.112.112 \u00B7 Blocks known malicious domains");
    const DNSProvider &p = NetworkTools::providers()[1];
    // A missing time is skipped and does not count as zero, so the best of none, 30 and 12.5 is
    // 12.5. With no times at all there is no best.
    EXPECT_EQ(DNSRowModel::best({{p, std::nullopt}, {p, 30}, {p, 12.5}}), 12.5);
    EXPECT_EQ(DNSRowModel::best({{p, std::nullopt}}), std::nullopt);

    EXPECT_EQ(PingReadout::valueText(12.5), "13");
    EXPECT_EQ(PingReadout::valueText(12.49), "12");
    EXPECT_EQ(PingReadout::valueText(std::nullopt), "—");
    EXPECT_EQ(PingReadout::jitterText(2.6), "3 ms jitter");
    EXPECT_EQ(PingReadout::jitterText(std::nullopt), "");
    EXPECT_EQ(PingReadout::lossText(3.3333), "3% loss");
    // The scale does not drop below 40, even without samples or with a peak of 20. A peak of 80
    // gets 100, which leaves room above the curve.
    EXPECT_EQ(PingReadout::scaleFor({}), 40);
    EXPECT_EQ(PingReadout::scaleFor({10, 20}), 40);
    EXPECT_EQ(PingReadout::scaleFor({40, 80}), 100);
}

TEST(NetworkPage, LoadShowsTheServiceItsServersAndTheProviderInUse)
{
    StoreWorld world;
    AppModel &app = world.store();
    NetworkModel &network = *app.network();
    // Creating the store must not read the network; until load is called, the model has no service
    // and says so.
    EXPECT_FALSE(network.service());
    EXPECT_TRUE(world.mac.runsOf("route").isEmpty()) << "nothing is read until the page asks";
    EXPECT_EQ(network.serviceText(), "Not connected");

    loaded(app);
    EXPECT_EQ(network.service(), "Wi-Fi");
    EXPECT_EQ(network.device(), "en0");
    EXPECT_EQ(network.dnsText(), "Automatic (router)");
    EXPECT_EQ(network.providerText(), "Automatic (router)");
    EXPECT_EQ(network.footnote(),
              "Switching DNS needs your password and applies to Wi-Fi only. Automatic puts back what your router hands out.");

    DNSRowModel rows;
    rows.setModel(&app);
    // No speed test has run yet, so every time is empty and no row is marked fastest. The row in
    // use has a button that reads "In use" and is not enabled.
    EXPECT_EQ(rowLines(rows), (QStringList{"Automatic (router) [in use] |  text | In use", "Cloudflare |  text | Use enabled",
                                           "Google |  text | Use enabled", "Quad9 |  text | Use enabled",
                                           "OpenDNS |  text | Use enabled"}));

    // JSON values are copies, so the changed service goes back into the array and the array back
    // into the state. The new address belongs to no provider, which is what makes the text
    // "Custom".
    world.mac.updateState("network", [](QJsonObject &s) {
        QJsonArray services = s.value("services").toArray();
        QJsonObject wifi = services[0].toObject();
        wifi["dns"] = QJsonArray{"10.0.0.53"};
        services[0] = wifi;
        s["services"] = services;
    });
    loaded(app);
    EXPECT_EQ(network.dnsText(), "10.0.0.53");
    EXPECT_EQ(network.providerText(), "Custom");
    // The rows were attached before this load, so this also shows that they follow the model: the
    // automatic row loses its mark once a server is set by hand.
    EXPECT_FALSE(rows.data(rows.index(0), DNSRowModel::CurrentRole).toBool());
}

TEST(NetworkPage, WithoutAConnectionUseOnlySaysSo)
{
    StoreWorld world;
    AppModel &app = world.store();
    // Without a route there is no active connection, although the services themselves are still
    // listed.
    world.mac.updateState("network", [](QJsonObject &s) { s.remove("route"); });
    NetworkModel &network = loaded(app);
    EXPECT_EQ(network.serviceText(), "Not connected");
    EXPECT_EQ(network.deviceText(), "—");
    EXPECT_EQ(network.footnote(), "Switching DNS needs your password and applies to the active connection only. "
                                  "Automatic puts back what your router hands out.");
    // The refusal comes at once: the toast is there before any waiting, and the model does not
    // become busy.
    network.use("cloudflare");
    ASSERT_TRUE(app.toast());
    EXPECT_TRUE(app.toast()->isError);
    EXPECT_EQ(app.toast()->text, "No active network connection found.");
    EXPECT_FALSE(network.busy());
    // Any work that had been started would have finished by here, so the empty list of osascript
    // runs really means that no password was asked for.
    network.waitForWork();
    EXPECT_TRUE(world.mac.runsOf("osascript").isEmpty());
    EXPECT_TRUE(app.history().isEmpty());
}

TEST(NetworkPage, SpeedTestFillsTheRowsInTableOrder)
{
    StoreWorld world;
    AppModel &app = world.store();
    // The router's address stands for the Automatic row, and each other provider is timed at its
    // first address. Two providers share 9.0 to produce a tie.
    setResolver(world.mac, "192.168.1.1", time(21));
    setResolver(world.mac, "1.1.1.1", time(9.0));
    setResolver(world.mac, "8.8.8.8", time(9.0));
    setResolver(world.mac, "9.9.9.9", QJsonObject{{"timeout", true}});
    setResolver(world.mac, "208.67.222.222", time(30));
    NetworkModel &network = loaded(app);
    DNSRowModel rows;
    rows.setModel(&app);
    EXPECT_EQ(network.testButtonText(), "Run test");

    // Keeps a snapshot of the provider ids at every signal, so the test can check the steps in
    // between as well as the final rows.
    QList<QStringList> seen;
    QObject::connect(&network, &NetworkModel::resultsChanged, [&] {
        QStringList ids;
        for (const DNSResult &r : network.results())
            ids << r.provider.id;
        seen << ids;
    });
    network.benchmark();
    EXPECT_TRUE(network.benchmarking());
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !network.benchmarking(); }));
    // The run first announces an emptied list, then adds one provider at a time. Automatic comes
    // first although its 21 ms is slower than the 9 ms after it, and the resolver that times out
    // still gets its place.
    EXPECT_EQ(seen, (QList<QStringList>{{},
                                        {"auto"},
                                        {"auto", "cloudflare"},
                                        {"auto", "cloudflare", "google"},
                                        {"auto", "cloudflare", "google", "quad9"},
                                        {"auto", "cloudflare", "google", "quad9", "opendns"}}));
    EXPECT_EQ(network.testButtonText(), "Run again");
    // Both providers at 9 ms are marked fastest. The one that timed out shows "no answer" in the
    // high tint.
    EXPECT_EQ(rowLines(rows), (QStringList{"Automatic (router) [in use] | 21 ms text | In use",
                                           "Cloudflare [fastest] | 9 ms accent | Use enabled",
                                           "Google [fastest] | 9 ms accent | Use enabled",
                                           "Quad9 | no answer high | Use enabled",
                                           "OpenDNS | 30 ms text | Use enabled"}));
}

// A resolver that fails in a millisecond is no fastest provider, and one that left
// a name unanswered shows that it failed, not the middle of what it answered.
TEST(NetworkPage, FailedLookupsAreNeverTheFastest)
{
    StoreWorld world;
    AppModel &app = world.store();
    const QStringList hosts = NetworkTools::testHosts();
    // Both tables hold every test host, so the failing server replies quickly to each lookup but
    // resolves none of them.
    QHash<QString, int> quick, servfail;
    for (const QString &host : hosts) {
        quick.insert(host, 1);
        servfail.insert(host, 2);
    }
    LoopbackDns failing(quick, servfail);
    QHash<QString, int> partial = quick;
    // One host is left out while the rest stay quick. Judged only by what it answered, this server
    // would beat Google's 9 ms.
    partial.remove(hosts[2]);
    LoopbackDns patchy(partial);
    setResolver(world.mac, "192.168.1.1", time(21));
    // A forward entry passes the lookups to the loopback server, in place of the fixed time the
    // other entries give.
    setResolver(world.mac, "1.1.1.1", QJsonObject{{"forward", failing.address()}});
    setResolver(world.mac, "8.8.8.8", time(9.0));
    setResolver(world.mac, "9.9.9.9", QJsonObject{{"forward", patchy.address()}});
    setResolver(world.mac, "208.67.222.222", time(30));
    NetworkModel &network = loaded(app);
    DNSRowModel rows;
    rows.setModel(&app);
    network.benchmark();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !network.benchmarking(); }));
    // Google wins with 9 ms although two servers were quicker, because one failed lookup is enough
    // to turn a row into "no answer".
    EXPECT_EQ(rowLines(rows), (QStringList{"Automatic (router) [in use] | 21 ms text | In use",
                                           "Cloudflare | no answer high | Use enabled",
                                           "Google [fastest] | 9 ms accent | Use enabled",
                                           "Quad9 | no answer high | Use enabled",
                                           "OpenDNS | 30 ms text | Use enabled"}));
}

TEST(NetworkPage, UseSwitchesAndFlushesBehindOnePromptAndIsRecorded)
{
    StoreWorld world;
    AppModel &app = world.store();
    NetworkModel &network = loaded(app);

    // The call returns while the switch is still running, so busy is checked first and the outcome
    // only after it clears.
    network.use("cloudflare");
    EXPECT_TRUE(network.busy());
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !network.busy(); }));
    // Switching and flushing are two privileged steps, yet the user may be asked only once.
    EXPECT_EQ(world.mac.state("admin").value("prompts").toInt(), 1);
    EXPECT_EQ(world.mac.state("dns").value("flushes").toInt(), 1);
    // Nothing reloads the model here; the switch itself has to leave it with the new servers.
    EXPECT_EQ(network.dns(), (QStringList{"1.1.1.1", "1.0.0.1"}));
    EXPECT_EQ(network.providerText(), "Cloudflare");
    ASSERT_EQ(app.history().size(), 1);
    const ChangeEntry entry = app.history().first();
    EXPECT_EQ(entry.kind, "Applied");
    EXPECT_EQ(entry.title, "DNS: Cloudflare");
    EXPECT_EQ(entry.tweakId, "");
    EXPECT_FALSE(entry.error);
    // A line holds the label, the value before and the value after. An empty server list is
    // recorded as "Automatic".
    EXPECT_EQ(entry.lines, (QList<ChangeLine>{{"DNS for Wi-Fi", "Automatic", "1.1.1.1, 1.0.0.1"}}));
    ASSERT_TRUE(app.toast());
    EXPECT_FALSE(app.toast()->isError);
    EXPECT_EQ(app.toast()->text, "DNS set to Cloudflare for Wi-Fi.");

    network.use("auto");
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !network.busy(); }));
    // networksetup takes the word Empty to clear the servers, which hands the choice back to the
    // router.
    EXPECT_TRUE(world.mac.runsOf("networksetup").contains(QStringList{"-setdnsservers", "Wi-Fi", "Empty"}));
    // History is newest first, so first() is now the return to automatic, with the before and
    // after values swapped.
    EXPECT_EQ(app.history().first().lines, (QList<ChangeLine>{{"DNS for Wi-Fi", "1.1.1.1, 1.0.0.1", "Automatic"}}));
    EXPECT_EQ(network.dnsText(), "Automatic (router)");
}

TEST(NetworkPage, CancelledSwitchIsRecordedWithWhatTheSystemReports)
{
    StoreWorld world;
    AppModel &app = world.store();
    NetworkModel &network = loaded(app);
    // Set after loading, so that only the switch meets the cancelled prompt.
    world.mac.updateState("admin", [](QJsonObject &s) { s["prompt"] = "cancel"; });
    network.use("google");
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !network.busy(); }));
    // A failed switch is recorded too, with the reason in its error field.
    ASSERT_EQ(app.history().size(), 1);
    EXPECT_EQ(app.history().first().error, "Cancelled: no administrator password was given.");
    // The value after is what the system reports, not what was asked for: Google was requested,
    // but the line stays at "Automatic" on both sides.
    EXPECT_EQ(app.history().first().lines, (QList<ChangeLine>{{"DNS for Wi-Fi", "Automatic", "Automatic"}}));
    EXPECT_TRUE(app.toast()->isError);
    EXPECT_EQ(app.toast()->text, "Cancelled: no administrator password was given.");
    // The flush belongs to the same privileged step, so cancelling the prompt must leave the cache
    // alone as well.
    EXPECT_EQ(world.mac.state("dns").value("flushes").toInt(), 0);
}

TEST(NetworkPage, FlushIsToastedAndNeverRecorded)
{
    StoreWorld world;
    AppModel &app = world.store();
    NetworkModel &network = loaded(app);
    DNSRowModel rows;
    rows.setModel(&app);
    network.flush();
    EXPECT_TRUE(network.busy());
    // Row 1 is used because its button is normally enabled; the button of row 0, the provider in
    // use, is disabled either way.
    EXPECT_FALSE(rows.data(rows.index(1), DNSRowModel::ButtonEnabledRole).toBool()) << "no switch while busy";
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !network.busy(); }));
    EXPECT_EQ(app.toast()->text, "DNS cache flushed.");
    EXPECT_FALSE(app.toast()->isError);
    EXPECT_EQ(world.mac.state("dns").value("flushes").toInt(), 1);
    EXPECT_TRUE(app.history().isEmpty());
    EXPECT_TRUE(rows.data(rows.index(1), DNSRowModel::ButtonEnabledRole).toBool());

    // A refused prompt is reported in an error toast, but like the successful flush it leaves no
    // history entry.
    world.mac.updateState("admin", [](QJsonObject &s) { s["prompt"] = "deny"; });
    network.flush();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !network.busy(); }));
    EXPECT_TRUE(app.toast()->isError);
    EXPECT_TRUE(app.history().isEmpty());
}

TEST(NetworkPage, PingFiguresFollowTheSampler)
{
    StoreWorld world;
    AppModel &app = world.store();
    PingReadout ping;
    // The spy is attached before setModel, so signals sent while the model is being set are
    // counted too.
    QSignalSpy changed(&ping, &PingReadout::changed);
    ping.setModel(&app);
    // The sampler announces its readings; the figures follow each announcement.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return changed.count() > 1 && !app.sampler()->pingHistory().isEmpty(); }));
    // A reading has to exist before pingMs is dereferenced, which is why the wait above also asks
    // for a filled history. llround rounds halves up for positive times, as in 12.5 to 13.
    EXPECT_EQ(ping.value(), QString::number(std::llround(*app.sampler()->snapshot().pingMs)));
    EXPECT_EQ(ping.samples(), app.sampler()->pingHistory());
    EXPECT_EQ(ping.scale(), 40) << "the simulated 1.1.1.1 answers in about 14 ms";
    // Only the ending is compared, since the percentage depends on the pings that were sampled.
    EXPECT_TRUE(ping.accent().endsWith("% loss"));
}
