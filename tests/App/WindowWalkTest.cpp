// The whole program in one walk: the application's own window on the default
// simulated Mac, on an X display, every sidebar entry and the Ask panel visited
// and each page's main action done with the mouse and the keyboard, then read back
// from the simulated Mac and the change history. The update feed, the account
// server, the AI services and the DNS servers all answer on 127.0.0.1.
#include "support/LoopbackDns.h"
#include "support/LoopbackServer.h"
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "AIServices.h"
#include "ItemPath.h"
#include "TestSigner.h"

#include "MainWindowScene.h"
#include "Store/AppModel.h"
#include "ZorvekApp.h"

#include "BoostModel.h"
#include "CrashModel.h"

#include "Boost/BoostSession.h"
#include "Maintenance/NetworkTools.h"
#include "Monitor/SystemSampler.h"
#include "System/ChangeHistory.h"
#include "System/Paths.h"
#include "Updates/UpdateInfo.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

using Reply = AIServerDouble::Reply;

namespace {

// Item paths used by several steps or more than once in a step; they are handed to item() and its
// helpers, which search from the window's content item.
const QString kDockTweak = QStringLiteral("card-dock-autohide/switch");
const QString kGame = QStringLiteral("game-Star Courier");
const QString kAgent = QStringLiteral("job-user:com.quarrygames.launcher.agent");
const QString kAnswer = QStringLiteral("Your Mac is ready to play.");

bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    // Events are handled while waiting, and the condition is tested again and again until it holds
    // or the time is up, so it must have no side effects. Success returns at once; the limit costs
    // time only on a failure.
    return QTest::qWaitFor(done, ms);
}

// The servers and the simulated Mac are members, so they run before the application is launched
// and are still there while the destructor takes it down. The helpers reach the application
// through m_app and need a prior launch().
class WindowWalk : public ::testing::Test
{
protected:
    WindowWalk()
    {
        qapp.setQuitOnLastWindowClosed(false);
        // Boosting slows only the simulated Mac's own processes.
        mac.setState(QStringLiteral("ps"), {{"onlyThisMac", true}});
        // Both addresses are stored before launch(), so the application never starts with any
        // other feed or account server.
        mac.tool("defaults", {"write", "dev.zorvek.mac", "updateFeed", "-string", feed.url("/feed").toString()});
        mac.tool("defaults", {"write", "dev.zorvek.mac", "accountServer", "-string", account.url("/api").toString()});
        // Every resolver the simulated Mac knows forwards to the loopback server.
        mac.updateState(QStringLiteral("dns"), [&](QJsonObject &state) {
            // QJsonObject hands out copies, so the changed resolvers have to be written back into
            // the state below. keys() is a list of its own, which lets the loop replace entries as
            // it goes.
            QJsonObject resolvers = state.value("resolvers").toObject();
            for (const QString &address : resolvers.keys())
                resolvers[address] = QJsonObject{{"forward", dns.address()}};
            state["resolvers"] = resolvers;
        });
        // The update step signs its release with this signer, so its key has to be accepted before
        // the application checks for updates.
        signer.trust();
        ai.server.on(AIServices::sharedPath(), Reply::chat(kAnswer));
    }
    ~WindowWalk() override
    {
        // The pointer is taken while the application still exists. The model is the shared store,
        // which outlives the application and is waited for after the reset below.
        AppModel *model = m_app ? m_app->model() : nullptr;
        // A boost step that failed halfway leaves its session running; it is stopped here so that
        // slowed processes are put back.
        if (model && model->boost()->session())
            model->boost()->stop();
        // Zero means that no game was started. The guard matters, as kill() with pid 0 signals the
        // caller's whole process group, this test included.
        if (m_game > 0)
            ::kill(m_game, SIGKILL);
        m_app.reset();
        if (model) {
            // Background work may still use the simulated Mac and the loopback servers, which are
            // destroyed right after this body ends.
            model->waitForEngine();
            model->waitForBackground();
        }
    }

    ZorvekApp &launch()
    {
        m_app = std::make_unique<ZorvekApp>();
        m_app->launch();
        return *m_app;
    }

    AppModel &store() { return *m_app->model(); }
    // Dereferences without a check, so the main window must be open. The test asserts that once
    // after the launch, and no step closes it.
    QQuickWindow &window() { return *m_app->mainWindow().window(); }
    // Searches anew on each call because pages and rows are created and destroyed during the walk.
    // Do not keep the result across a wait unless the item is known to stay.
    QQuickItem *item(const QString &path) { return ItemPath::find(window().contentItem(), path); }
    QString text(const QString &path)
    {
        // A missing item gives a text such as "<missing toastText>", so a comparison fails with
        // the path in its message instead of crashing.
        QQuickItem *i = item(path);
        return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }
    bool shows(const QString &path)
    {
        return waitFor([&] { return item(path) != nullptr; });
    }
    // Clicks an item once it shows; false when it never does.
    bool click(const QString &path)
    {
        if (!shows(path))
            return false;
        // The second lookup finds what shows() has just seen, as no events are handled in between.
        ItemPath::click(window(), item(path));
        return true;
    }
    void type(const QString &keys)
    {
        // The keys go to the window and so to whatever item has the focus. The conversion limits
        // the text to Latin-1 characters.
        for (const QChar k : keys)
            QTest::keyClick(&window(), k.toLatin1());
    }
    QString lastChange() const
    {
        // The newest change comes first. The result reads like "Applied: Hide the Dock
        // automatically", and is empty when nothing was changed yet.
        const QList<ChangeEntry> &history = m_app->model()->history();
        return history.isEmpty() ? QString() : history.first().kind + QStringLiteral(": ") + history.first().title;
    }
    qsizetype changes() const { return m_app->model()->history().size(); }

    // The sidebar's entries, top to bottom, by identity ("monitor", "tweaks-Power").
    QStringList entries()
    {
        // Entries are gathered at any depth, since they may sit inside groups. The sidebar must
        // exist already, as collect() does not check for null.
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *from) {
            for (QQuickItem *child : from->childItems()) {
                if (child->objectName().startsWith(QLatin1String("nav-")))
                    found << child;
                collect(child);
            }
        };
        collect(item(QStringLiteral("sidebar")));
        // The order of child items need not be the order on screen, so the entries are sorted by
        // their height in the scene. The walk follows this order.
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QStringList names;
        // Drops the four characters of "nav-", so "nav-monitor" becomes "monitor", the form that
        // visit() and the map of steps use.
        for (QQuickItem *entry : found)
            names << entry->objectName().mid(4);
        return names;
    }

    // Shown whole: its size, and no fading item above it.
    static bool drawn(QQuickItem *item)
    {
        if (item->width() <= 0 || item->height() <= 0)
            return false;
        // An item's own opacity says nothing of its ancestors', so all are multiplied up to the
        // root: an item at 1 inside a page at 0.5 gives 0.5 and is not drawn yet. A hidden
        // ancestor makes it 0. The limit of 0.99 leaves room for rounding.
        qreal opacity = 1;
        for (QQuickItem *at = item; at; at = at->parentItem())
            opacity *= at->isVisible() ? at->opacity() : 0;
        return opacity > 0.99;
    }

    // Clicks the entry and waits until its page has drawn its header in the window.
    void visit(const QString &entry)
    {
        // A failed assertion in here ends this function alone, so the caller has to ask
        // HasFatalFailure() before it goes on to the page's step.
        SCOPED_TRACE(entry.toStdString());
        const QString nav = QStringLiteral("nav-") + entry;
        ASSERT_TRUE(click(nav));
        EXPECT_TRUE(waitFor([&] { return item(nav)->property("selected").toBool(); })) << "the entry is selected";
        const QString title = QStringLiteral("page-") + entry + QStringLiteral("/title");
        ASSERT_TRUE(shows(title));
        QQuickItem *header = item(title);
        EXPECT_FALSE(header->property("text").toString().isEmpty());
        // The header exists before the page has finished fading in. Waiting for it keeps the
        // position check below and the step's clicks from hitting a page on the move.
        ASSERT_TRUE(waitFor([&] { return drawn(header); })) << "the page has come in";
        // The header and the page area have different parents, so both rectangles are brought into
        // scene coordinates before they are compared.
        const QRectF at = header->mapRectToScene(QRectF(QPointF(), header->size()));
        QQuickItem *pageArea = item(QStringLiteral("pageArea"));
        const QRectF area = pageArea->mapRectToScene(QRectF(QPointF(), pageArea->size()));
        EXPECT_TRUE(area.contains(at)) << "the header lies in the page area";
    }

public:
    // With ZORVEK_WALK_OUT set, the window at this moment as <name>.png there.
    void shot(const QString &name)
    {
        // Without the variable nothing is grabbed. The folder must exist already, and a picture
        // that cannot be saved does not fail the walk.
        const QString out = qEnvironmentVariable("ZORVEK_WALK_OUT");
        if (!out.isEmpty())
            window().grabWindow().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The steps, one per page: its main action and what it changed.
    void monitor();
    void tweaks();
    void health();
    void crashes();
    void boost();
    void reports();
    void windowsGames();
    void cleaner();
    void uninstaller();
    void startup();
    void network();
    void settings();
    void history();
    void ask();

protected:
    SimMac mac;
    int argc = 1;
    char name[5] = "walk";
    char *argv[1] = {name};
    // Built after the simulated Mac and after argc and argv, which QApplication refers to for as
    // long as it lives.
    QApplication qapp{argc, argv};
    TestSigner signer;
    LoopbackServer feed;
    LoopbackServer account;
    AIServices ai;
    // The lambda is called on the spot to build the table of delays while the member is
    // constructed. The hosts come from NetworkTools, so a host added there gets its entry here
    // too.
    LoopbackDns dns{[] {
        QHash<QString, int> delays;
        for (const QString &host : NetworkTools::testHosts())
            delays.insert(host, 5);
        return delays;
    }()};

private:
    std::unique_ptr<ZorvekApp> m_app;
    // Set once a boost has started and kept after the session ends, because ending a boost leaves
    // the game itself running.
    qint32 m_game = 0;
};

// The live figures follow the sampler.
void WindowWalk::monitor()
{
    ASSERT_TRUE(shows("metric-cpu"));
    const int ticks = store().sampler()->sampleCount();
    // Two more samples are awaited because one could already have been under way: from a count of
    // 7 the step waits for 9.
    EXPECT_TRUE(waitFor([&] { return store().sampler()->sampleCount() >= ticks + 2; }));
}

// Hide the Dock automatically, then undo it.
void WindowWalk::tweaks()
{
    const auto autohide = [&] { return mac.defaultsRead("com.apple.dock", "autohide"); };
    const QString before = autohide();
    // If the Dock were already hidden automatically, the wait for "1" would pass without the click
    // having done anything.
    ASSERT_NE(before, "1");
    ASSERT_TRUE(click(kDockTweak));
    ASSERT_TRUE(waitFor([&] { return autohide() == "1"; }));
    // The history, the toast, the sidebar's count and the switch can each follow the written
    // setting a little later, so each gets its own wait.
    ASSERT_TRUE(waitFor([&] { return lastChange() == "Applied: Hide the Dock automatically"; })) << lastChange().toStdString();
    EXPECT_TRUE(waitFor([&] { return text("toastText") == "Hide the Dock automatically applied."; }));
    EXPECT_TRUE(waitFor([&] { return text("sidebar/appliedLine").startsWith("1 of "); }))
        << text("sidebar/appliedLine").toStdString();
    EXPECT_TRUE(waitFor([&] { return item(kDockTweak)->property("isOn").toBool(); }));

    ASSERT_TRUE(click(kDockTweak));
    // Undoing must bring back the value read at the start, not just some value other than "1".
    ASSERT_TRUE(waitFor([&] { return autohide() == before; }));
    ASSERT_TRUE(waitFor([&] { return lastChange() == "Reverted: Hide the Dock automatically"; })) << lastChange().toStdString();
    EXPECT_TRUE(waitFor([&] { return text("toastText") == "Hide the Dock automatically undone."; }));
    EXPECT_TRUE(waitFor([&] { return text("sidebar/appliedLine").startsWith("0 of "); }))
        << text("sidebar/appliedLine").toStdString();
    EXPECT_TRUE(waitFor([&] { return !item(kDockTweak)->property("isOn").toBool(); }));
}

// A disk that starts failing shows after "Check again".
void WindowWalk::health()
{
    // The failure is simulated after a first pass is on screen, so the later "Problem" must come
    // from the second check. This first result may take up to 60 seconds, three times the usual
    // limit.
    ASSERT_TRUE(waitFor([&] { return text("check-smart/tag") == "Passed"; }, 60000)) << text("check-smart/tag").toStdString();
    // Each nested object is a copy, so the changed disk goes back into its list and the list back
    // into the state; leaving out either step would lose the change.
    mac.updateState("diskutil", [](QJsonObject &d) {
        QJsonObject disks = d.value("disks").toObject();
        QJsonObject disk0 = disks.value("disk0").toObject();
        disk0["smartStatus"] = "Failing";
        disks["disk0"] = disk0;
        d["disks"] = disks;
    });
    const qsizetype before = changes();
    ASSERT_TRUE(click("checkAgain"));
    ASSERT_TRUE(waitFor([&] { return text("check-smart/tag") == "Problem"; })) << text("check-smart/tag").toStdString();
    // Exactly one thing is counted, so the other checks must still pass on the default simulated
    // Mac.
    EXPECT_EQ(text("headline"), "1 thing to look at");
    EXPECT_EQ(changes(), before) << "a check changes nothing";
}

// A report written since the page opened shows first after "Scan again".
void WindowWalk::crashes()
{
    // Waits for the first scan's result before the new file is written; otherwise that scan might
    // already find it and "Scan again" would prove nothing.
    ASSERT_TRUE(shows("crash-Starfall TacticsCrash"));
    QFile report(mac.home() + "/Library/Logs/DiagnosticReports/Late Game-2024-06-11-120000.ips");
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    // Two literals are joined here: a header of one line of JSON, then a line break and an empty
    // JSON body.
    report.write(R"({"app_name":"Late Game","bug_type":"309"})" "\n{}");
    // Closing flushes the report to disk, which has to happen before the scan reads it.
    report.close();
    ASSERT_TRUE(click("scanAgain"));
    ASSERT_TRUE(shows("crash-Late GameCrash"));
    EXPECT_EQ(store().crashes()->groups().first().app, "Late Game");
}

// Boosts a sample game from its card and ends the session from the session card.
void WindowWalk::boost()
{
    BoostModel &boost = *store().boost();
    ASSERT_TRUE(shows("sessionCard/idle"));
    ASSERT_TRUE(click(kGame + "/boost"));
    ASSERT_TRUE(waitFor([&] { return boost.session().has_value(); }));
    // Stored at once so that the destructor can end the game even if a later check stops this
    // step.
    m_game = boost.session()->gamePid;
    ASSERT_TRUE(shows("sessionCard/live"));
    EXPECT_EQ(text("sessionCard/liveTitle"), "Boosting Star Courier");
    EXPECT_TRUE(QFile::exists(BoostSession::stateFile()));
    EXPECT_EQ(text(kGame + "/statusTag"), "Boosting");

    // The idle card coming back is the signal that the boost has ended, so the checks after it
    // read the session, the file and the history without waiting.
    ASSERT_TRUE(click("sessionCard/endBoost"));
    ASSERT_TRUE(shows("sessionCard/idle"));
    EXPECT_FALSE(boost.session());
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    EXPECT_TRUE(lastChange().startsWith("Boost ended")) << lastChange().toStdString();
    EXPECT_EQ(text("toastText"), "Boost ended for Star Courier. Everything is back to normal.");
    EXPECT_TRUE(shows(kGame + "/boost"));
}

// A session under a minute leaves no report.
void WindowWalk::reports()
{
    // The notice is awaited first: the heading's absence alone would also hold on a page that has
    // not loaded yet.
    EXPECT_TRUE(shows("noReports"));
    EXPECT_EQ(item("reportsHeading"), nullptr);
}

// A bottle's folder opens through the workspace.
void WindowWalk::windowsGames()
{
    ASSERT_TRUE(click("bottle-cx-Steam/openFolder"));
    const QString bottle = mac.home() + "/Library/Application Support/CrossOver/Bottles/Steam";
    EXPECT_TRUE(waitFor([&] {
        // The list is tested for emptiness before last() is read. Whole objects are compared, so a
        // wrong kind or an extra field fails as well as a wrong folder.
        const QJsonArray opened = mac.state("opened").value("opened").toArray();
        return !opened.isEmpty() && opened.last().toObject() == QJsonObject{{"kind", "file"}, {"target", bottle}};
    }));
}

// Cleans the app logs alone.
void WindowWalk::cleaner()
{
    ASSERT_TRUE(waitFor([&] { return text("row-logs/count") == "4 items"; })) << text("row-logs/count").toStdString();
    // These two start switched on. Each click is followed by a wait for its switch, so that
    // cleaning begins with the logs as the one kind still chosen.
    for (const char *other : {"row-caches/switch", "row-installers/switch"}) {
        ASSERT_TRUE(click(other));
        ASSERT_TRUE(waitFor([&] { return !item(other)->property("isOn").toBool(); })) << other;
    }
    EXPECT_FALSE(item("row-shaders/switch")->property("isOn").toBool());
    ASSERT_TRUE(click("clean"));
    ASSERT_TRUE(waitFor([&] { return text("row-logs/count") == "0 items"; }));
    // The freed size comes first in the message and is left out of the comparison; the count of 4
    // must match the row's.
    EXPECT_TRUE(text("result").endsWith(" moved to the Trash (4 items). Empty the Trash to free the space."))
        << text("result").toStdString();
    // The exact list holds because nothing was in the Trash before. The "Pixel Forge" here is from
    // the logs; the application of that name is added by the uninstaller, which has to run later.
    const QStringList trash = QDir(mac.home() + "/.Trash").entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(trash, QStringList({"Glint Recorder", "Orbit Chat", "Pixel Forge", "Steam"}));
    EXPECT_TRUE(waitFor([&] { return lastChange() == "Cleaned: Cleaner"; })) << lastChange().toStdString();
}

// Uninstalls Pixel Forge with its leftovers, after the window asks.
void WindowWalk::uninstaller()
{
    ASSERT_TRUE(click("app-Pixel Forge"));
    ASSERT_TRUE(shows("uninstall"));
    ASSERT_TRUE(click("uninstall"));
    ASSERT_TRUE(shows("appAlert/appAlertMessage"));
    EXPECT_EQ(text("appAlert/appAlertMessage"), "Uninstall Pixel Forge?");
    // The first button confirms. Until it is clicked nothing is moved, so the alert's text is
    // checked before.
    ASSERT_TRUE(click("appAlert/appAlertFirst"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(mac.home() + "/.Trash/Pixel Forge.app").isDir(); }));
    EXPECT_FALSE(QFileInfo::exists(mac.path("/Applications/Pixel Forge.app")));
    EXPECT_TRUE(waitFor([&] { return text("toastText").startsWith("Pixel Forge and its leftovers ("); }))
        << text("toastText").toStdString();
    // Steam is required as well, since an emptied list in the middle of a refresh would also lack
    // Pixel Forge.
    ASSERT_TRUE(waitFor([&] { return item("app-Pixel Forge") == nullptr && item("app-Steam"); }));
    EXPECT_TRUE(waitFor([&] { return lastChange() == "Uninstalled: Pixel Forge"; })) << lastChange().toStdString();
}

// The launcher's agent goes off and comes back on.
void WindowWalk::startup()
{
    // Reads the simulated launchd anew on each call, so the checks after each click see the
    // current state and not a copy from the start.
    const auto domain = [&] { return mac.state("launchd").value("domains").toObject().value("gui/501").toObject(); };
    const QString label = "com.quarrygames.launcher.agent";
    ASSERT_TRUE(shows(kAgent + "/switch"));
    EXPECT_EQ(item(kAgent + "/offTag"), nullptr);

    ASSERT_TRUE(click(kAgent + "/switch"));
    ASSERT_TRUE(shows(kAgent + "/offTag"));
    // Being disabled and being loaded are recorded apart: the agent has to be marked as off for
    // later starts and also be unloaded now.
    EXPECT_TRUE(domain().value("disabled").toObject().value(label).toBool());
    EXPECT_FALSE(domain().value("loaded").toArray().contains(label));
    EXPECT_TRUE(lastChange().startsWith("Disabled")) << lastChange().toStdString();

    ASSERT_TRUE(click(kAgent + "/switch"));
    // The tag and the history entry are awaited together, because the tag may vanish before the
    // change is recorded.
    ASSERT_TRUE(waitFor([&] { return item(kAgent + "/offTag") == nullptr && lastChange().startsWith("Enabled"); }))
        << lastChange().toStdString();
    EXPECT_TRUE(domain().value("loaded").toArray().contains(label));
}

// The speed test asks each provider's servers, which all forward to the loopback server.
void WindowWalk::network()
{
    const qsizetype before = changes();
    ASSERT_TRUE(shows("runTest"));
    EXPECT_EQ(text("runTest"), "Run test");
    ASSERT_TRUE(click("runTest"));
    // The new label alone is not enough: the button must also be enabled again, which marks the
    // end of the test run.
    ASSERT_TRUE(waitFor([&] { return text("runTest") == "Run again" && item("runTest")->isEnabled(); }, 60000));
    for (const DNSProvider &provider : NetworkTools::providers()) {
        const QString time = text(QStringLiteral("provider-%1/time").arg(provider.id));
        EXPECT_TRUE(time.endsWith(" ms")) << provider.id.toStdString() << ": " << time.toStdString();
    }
    // Each provider is asked for each test host exactly once; 5 providers and 4 hosts, say, would
    // make 20 questions. A retry or a question to another server would break the equality.
    EXPECT_EQ(dns.asked().size(), NetworkTools::providers().size() * NetworkTools::testHosts().size());
    EXPECT_EQ(changes(), before) << "a test changes nothing";
}

// A signed newer release on the loopback feed.
void WindowWalk::settings()
{
    const UpdateInfo release{"9.9.0", "2026-12-01", feed.url("/Zorvek.zip").toString(), 7,
                             QCryptographicHash::hash("archive", QCryptographicHash::Sha256).toHex(),
                             {"Faster start."}};
    // The signature covers exact bytes, so the text is made once and the same bytes are both
    // signed and put into the envelope.
    const QByteArray payload = release.toJson();
    feed.answer("/feed/latest-mac.json", {200, TestSigner::envelope(payload, signer.signRaw(payload))});
    ASSERT_TRUE(click("updateCard/checkUpdates"));
    ASSERT_TRUE(waitFor([&] { return text("updateCard/updateStatus") == "Version 9.9.0 is available."; }))
        << text("updateCard/updateStatus").toStdString();
    EXPECT_EQ(text("updateCard/updateNotes"), "\u2022 Faster start.");
    // The feed's address was stored before the launch, so this count also shows that no earlier
    // check was made. The question mark in the path below shows that the request carries a query.
    ASSERT_EQ(feed.requests().size(), 1);
    EXPECT_TRUE(feed.requests().first().startsWith("/feed/latest-mac.json?")) << feed.requests().first().toStdString();
}

// The history page lists the walk's changes, newest first.
void WindowWalk::history()
{
    QStringList kinds;
    for (const ChangeEntry &e : store().history())
        kinds << e.kind;
    // Read from the end, this is the order of the steps: boost, tweak, cleaner, uninstaller,
    // agent. It changes with the sidebar's order, and it fails if any other page records a change.
    EXPECT_EQ(kinds, QStringList({"Enabled", "Disabled", "Uninstalled", "Cleaned", "Reverted", "Applied",
                                  "Boost ended", "Boost started"}));
    // As stored in the data folder.
    QFile stored(Paths::support() + QStringLiteral("/history.json"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The saved file has to decode to the same list as the one in memory, so a change that was
    // shown but never saved is caught.
    EXPECT_EQ(ChangeHistory::decode(stored.readAll()), store().history());
    // Two rows are enough to see the order: entry 0 is the "Enabled" change with the label
    // "ENABLED", and entry 1 is "Disabled".
    for (int i = 0; i < 2; ++i) {
        const QString entry = QStringLiteral("entry-%1/").arg(i);
        ASSERT_TRUE(shows(entry + "title"));
        EXPECT_EQ(text(entry + "title"), store().history().at(i).title);
        EXPECT_EQ(text(entry + "kind/label"), store().history().at(i).kind.toUpper());
    }
}

// A question typed into the Ask panel is answered by the loopback AI.
void WindowWalk::ask()
{
    const qsizetype before = changes();
    ASSERT_TRUE(click("mascotButton"));
    // The panel slides open, so the step waits until its place has reached the full width of 390.
    // Typing starts without a click, so the input must take the focus itself.
    ASSERT_TRUE(waitFor([&] { return item("askPanel/chatInput") && item("askPlace")->width() == 390; }));
    type("Is my Mac ready?");
    QTest::keyClick(&window(), Qt::Key_Return);
    // The question is bubble 1 and its answer bubble 2. The answer can exist before it has faded
    // in, hence the second wait.
    ASSERT_TRUE(shows("askPanel/bubble-2/bubbleText"));
    EXPECT_TRUE(waitFor([&] { return drawn(item("askPanel/bubble-2/bubbleText")); }));
    EXPECT_EQ(text("askPanel/bubble-1/bubbleText"), "Is my Mac ready?");
    EXPECT_EQ(text("askPanel/bubble-2/bubbleText"), kAnswer);
    const QList<AIServerDouble::Request> asked = ai.server.requests(AIServices::sharedPath());
    // One question must lead to exactly one request, which also rules out that an earlier page
    // asked the shared service.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().body.contains("Is my Mac ready?"));
    EXPECT_EQ(changes(), before);
    shot(QStringLiteral("ask"));
    ASSERT_TRUE(click("askPanel/closePanel"));
    // Both are needed: the model says that the panel is closed, and the button's return shows that
    // the window followed.
    EXPECT_TRUE(waitFor([&] { return !store().zorOpen() && item("mascotButton") != nullptr; }));
}

} // namespace

TEST_F(WindowWalk, EveryPageAndTheAskPanelWorkThroughTheWindow)
{
    ZorvekApp &app = launch();
    ASSERT_NE(app.mainWindow().window(), nullptr) << app.mainWindow().error().toStdString();
    ASSERT_TRUE(waitFor([&] {
        // A splash that is not found counts as not finished, so the wait cannot succeed before the
        // view is loaded. The item has to be found even when it is hidden.
        QQuickItem *splash = ItemPath::find(window().contentItem(), QStringLiteral("splash"), false);
        return splash && !splash->isVisible();
    })) << "the splash ends";

    // The map only assigns steps to entries; its own order plays no part. The steps are public
    // because the test's class derives from this one and could not name protected members as
    // &WindowWalk::monitor.
    const QMap<QString, void (WindowWalk::*)()> steps{
        {"monitor", &WindowWalk::monitor},         {"tweaks-Interface", &WindowWalk::tweaks},
        {"health", &WindowWalk::health},           {"crashes", &WindowWalk::crashes},
        {"boost", &WindowWalk::boost},             {"reports", &WindowWalk::reports},
        {"windows", &WindowWalk::windowsGames},    {"cleaner", &WindowWalk::cleaner},
        {"uninstaller", &WindowWalk::uninstaller}, {"startup", &WindowWalk::startup},
        {"network", &WindowWalk::network},         {"settings", &WindowWalk::settings},
    };
    const QStringList sidebar = entries();
    EXPECT_TRUE(sidebar.contains("history"));
    // Without this check a renamed entry would still be visited but lose its step without a
    // failure.
    for (auto step = steps.begin(); step != steps.end(); ++step)
        EXPECT_TRUE(sidebar.contains(step.key())) << step.key().toStdString();

    for (const QString &entry : sidebar) {
        SCOPED_TRACE(entry.toStdString());
        visit(entry);
        if (HasFatalFailure())
            return;
        // An entry without a step, such as "history" or a further tweaks page, gives a null member
        // pointer and is only visited.
        if (const auto step = steps.value(entry))
            (this->*step)();
        // Taken before the failure check, so a step that failed still leaves a picture of its
        // page.
        shot(entry);
        if (HasFatalFailure())
            return;
    }
    ASSERT_GT(changes(), 0);
    // The loop may have passed this page before the later steps made their changes, so it is
    // opened again once all of them are recorded.
    visit("history");
    history();
    ask();
}
