// The Startup-items page's model and rows over a store on a simulated Mac.
#include "StartupListModel.h"
#include "StartupModel.h"
#include "StoreWorld.h"

#include "Platform/SystemRoot.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Ids join the scope and the launchd label with a colon. The same labels return in history lines
// as launchctl targets, under "gui/501/" for this user agent and "system/" for the helper.
const QString kAgent = QStringLiteral("user:com.quarrygames.launcher.agent");
const QString kDaemon = QStringLiteral("system:com.shieldvpn.helper");

// Asks the store's startup model to load and runs events until at least one item is listed. A
// timeout is recorded as a failure, but the model is still returned.
StartupModel &loaded(AppModel &app)
{
    StartupModel &startup = *app.startup();
    startup.load();
    EXPECT_TRUE(StoreWorld::waitFor([&] { return !startup.items().isEmpty(); }));
    return startup;
}

// Finds a listed job by its full id, or returns null if there is none. Look the job up again after
// each change, as the tests do, because a reload can replace the list.
const StartupItem *item(const StartupModel &startup, const QString &id)
{
    for (const StartupItem &i : startup.items())
        if (i.id() == id)
            return &i;
    return nullptr;
}

// Switches a job and waits until its change is recorded and listed again.
void toggleAndWait(StartupModel &startup, const QString &id)
{
    // The old state is read first so the last wait has something to compare with. The id must
    // already be listed, as the result of item() is used without a null check.
    const bool before = item(startup, id)->disabled;
    startup.toggle(id);
    // Checked before any events run, so toggle() itself has to mark the job busy. That rules this
    // helper out for switching a system helper off, where nothing starts until the alert is
    // answered.
    EXPECT_TRUE(startup.busy().contains(id));
    EXPECT_TRUE(StoreWorld::waitFor([&] { return startup.busy().isEmpty(); }));
    startup.waitForWork();
    // An empty busy set does not prove that the list was read again, so this waits for the flag to
    // differ from the value taken at the start.
    StoreWorld::waitFor([&] { return item(startup, id) && item(startup, id)->disabled != before; });
}

// Sums up what the simulated launchd holds for a label in the user's domain, such as
// "disabled/unloaded" after a switch off. It reads the Mac's state and not the model, so it shows
// what the command really did.
QString gui(const SimMac &mac, const QString &label)
{
    // Missing keys turn into empty objects, so a label launchd does not know reads as
    // "enabled/unloaded".
    const QJsonObject d = mac.state("launchd").value("domains").toObject().value("gui/501").toObject();
    return QStringLiteral("%1/%2").arg(d.value("disabled").toObject().value(label).toBool() ? "disabled" : "enabled",
                                       d.value("loaded").toArray().contains(label) ? "loaded" : "unloaded");
}


} // namespace

TEST(StartupPage, RowTextsFollowTheScope)
{
    EXPECT_EQ(StartupListModel::scopeTag("user"), "This account");
    EXPECT_EQ(StartupListModel::scopeTag("all"), "All accounts");
    EXPECT_EQ(StartupListModel::scopeTag("system"), "System helper");
    EXPECT_EQ(StartupListModel::icon("system"), "gearshape.2");
    EXPECT_EQ(StartupListModel::icon("all"), "person.crop.circle");
    // The program path is shown when the job has one; with an empty program the detail falls back
    // to the plist path.
    EXPECT_EQ(StartupListModel::detail({"a", "/Library/LaunchAgents/a.plist", "/opt/a", "all", false}), "/opt/a");
    EXPECT_EQ(StartupListModel::detail({"a", "/Library/LaunchAgents/a.plist", "", "all", false}),
              "/Library/LaunchAgents/a.plist");
}

TEST(StartupPage, NothingIsListedUntilThePageAsksThenRowsCarryEachJob)
{
    StoreWorld world;
    AppModel &app = world.store();
    EXPECT_TRUE(app.startup()->items().isEmpty());
    // Building the store must not run launchctl; listing the jobs is left to load().
    EXPECT_TRUE(world.mac.runsOf("launchctl").isEmpty());

    StartupListModel rows;
    // The rows are attached while the list is still empty, so going from 0 to 5 shows that they
    // follow the startup model's later changes.
    rows.setModel(&app);
    EXPECT_EQ(rows.count(), 0);
    loaded(app);
    ASSERT_EQ(rows.count(), 5);
    QStringList lines;
    for (int i = 0; i < rows.count(); ++i) {
        const QModelIndex at = rows.index(i);
        // Each row is flattened to one string so that a mismatch prints readably. The admin and
        // off marks are added only when their role is true.
        lines << QStringLiteral("%1 | %2 | %3%4%5")
                     .arg(rows.data(at, StartupListModel::LabelRole).toString(),
                          rows.data(at, StartupListModel::ScopeTagRole).toString(),
                          rows.data(at, StartupListModel::IconRole).toString(),
                          rows.data(at, StartupListModel::AdminRole).toBool() ? " admin" : "",
                          rows.data(at, StartupListModel::OffRole).toBool() ? " off" : "");
    }
    // The order is checked too: the all-accounts agent, the system helper, then this account's
    // jobs by label. Only the system helper needs an administrator, and only the sync job starts
    // switched off.
    EXPECT_EQ(lines, (QStringList{"com.pedalworks.wheelhub.agent | All accounts | person.crop.circle",
                                  "com.shieldvpn.helper | System helper | gearshape.2 admin",
                                  "com.quarrygames.launcher.agent | This account | person.crop.circle",
                                  "io.orbitlabs.chat.updater | This account | person.crop.circle",
                                  "net.cloudvault.syncd | This account | person.crop.circle off"}));
}

TEST(StartupPage, UserAgentSwitchesOffAndOnWithoutAlertAndIsRecorded)
{
    StoreWorld world;
    AppModel &app = world.store();
    StartupModel &startup = loaded(app);
    // Taken before the first switch and compared at the end, to prove that neither direction asked
    // for an administrator password.
    const int prompts = world.mac.state("admin").value("prompts").toInt();

    toggleAndWait(startup, kAgent);
    EXPECT_FALSE(app.alert()->isOpen());
    EXPECT_EQ(gui(world.mac, "com.quarrygames.launcher.agent"), "disabled/unloaded");
    EXPECT_TRUE(item(startup, kAgent)->disabled);
    ASSERT_FALSE(app.history().isEmpty());
    // The newest entry comes first, so first() is the switch off here and the switch on further
    // down, when the history holds two.
    const ChangeEntry off = app.history().first();
    EXPECT_EQ(off.kind, "Disabled");
    EXPECT_EQ(off.title, "Startup item: com.quarrygames.launcher.agent");
    EXPECT_EQ(off.tweakId, "");
    EXPECT_FALSE(off.error);
    // The line speaks of the job being on or off, the reverse of the item's disabled flag:
    // disabled going from false to true is written as "on" to "off".
    EXPECT_EQ(off.lines, (QList<ChangeLine>{{"launchctl gui/501/com.quarrygames.launcher.agent", "on", "off"}}));
    EXPECT_FALSE(app.toast()) << "a success shows no toast";

    toggleAndWait(startup, kAgent);
    EXPECT_EQ(gui(world.mac, "com.quarrygames.launcher.agent"), "enabled/loaded");
    const ChangeEntry on = app.history().first();
    EXPECT_EQ(on.kind, "Enabled");
    EXPECT_EQ(on.lines, (QList<ChangeLine>{{"launchctl gui/501/com.quarrygames.launcher.agent", "off", "on"}}));
    EXPECT_EQ(app.history().size(), 2);
    EXPECT_EQ(world.mac.state("admin").value("prompts").toInt(), prompts);
}

TEST(StartupPage, SystemHelperAsksBeforeGoingOffAndCancelChangesNothing)
{
    StoreWorld world;
    AppModel &app = world.store();
    StartupModel &startup = loaded(app);

    startup.toggle(kDaemon);
    ASSERT_TRUE(app.alert()->isOpen());
    // The whole alert is compared, so a change to its title, text or buttons has to be made here
    // as well.
    EXPECT_EQ(*app.alert()->current(),
              (AlertRequest::Alert{"Turn off com.shieldvpn.helper?",
                                   "This is a system helper that runs for every account. Some belong to drivers, VPNs, "
                                   "security, backup or boot tools, and those can stop working. You can turn it back on "
                                   "here at any time.",
                                   "Turn off", "Cancel", true}));
    EXPECT_TRUE(startup.busy().isEmpty()) << "nothing is dispatched before the answer";
    app.alert()->answer(false);
    // Finishing background work and delivering queued events gives a change started by mistake the
    // chance to show up before the checks below.
    startup.waitForWork();
    QCoreApplication::processEvents();
    EXPECT_TRUE(startup.busy().isEmpty());
    EXPECT_TRUE(app.history().isEmpty());
    EXPECT_EQ(world.mac.state("admin").value("prompts").toInt(), 0);
    EXPECT_FALSE(item(startup, kDaemon)->disabled);

    startup.toggle(kDaemon);
    app.alert()->answer(true);
    // The answer itself dispatches the change, so the job is busy before any events have run.
    EXPECT_TRUE(startup.busy().contains(kDaemon));
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !app.history().isEmpty(); }));
    EXPECT_EQ(world.mac.state("admin").value("prompts").toInt(), 1);
    EXPECT_EQ(app.history().first().lines, (QList<ChangeLine>{{"launchctl system/com.shieldvpn.helper", "on", "off"}}));
    // The history entry can arrive before the list is read again, so the new state gets a wait of
    // its own.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return item(startup, kDaemon)->disabled; }));

    // Back on: no alert, one more prompt.
    toggleAndWait(startup, kDaemon);
    EXPECT_FALSE(app.alert()->isOpen());
    EXPECT_EQ(app.history().first().kind, "Enabled");
    EXPECT_EQ(app.history().first().lines, (QList<ChangeLine>{{"launchctl system/com.shieldvpn.helper", "off", "on"}}));
    EXPECT_EQ(world.mac.state("admin").value("prompts").toInt(), 2);
}

TEST(StartupPage, FailedChangesAreRecordedUnchangedWithTheirErrorAndToasted)
{
    StoreWorld world;
    AppModel &app = world.store();
    StartupModel &startup = loaded(app);

    // The administrator prompt is cancelled.
    world.mac.updateState("admin", [](QJsonObject &s) { s["prompt"] = "cancel"; });
    startup.toggle(kDaemon);
    app.alert()->answer(true);
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !app.history().isEmpty(); }));
    // A failed change keeps the kind that was attempted, "Disabled", while its line ends in
    // "unchanged" instead of "off".
    const ChangeEntry cancelled = app.history().first();
    EXPECT_EQ(cancelled.kind, "Disabled");
    EXPECT_EQ(cancelled.error, "Cancelled: no administrator password was given.");
    EXPECT_EQ(cancelled.lines, (QList<ChangeLine>{{"launchctl system/com.shieldvpn.helper", "on", "unchanged"}}));
    ASSERT_TRUE(app.toast());
    EXPECT_TRUE(app.toast()->isError);
    EXPECT_EQ(app.toast()->text, "Cancelled: no administrator password was given.");

    // launchctl fails without a word.
    world.mac.replaceProgram("/bin/launchctl", "exit 5");
    // A user agent needs no administrator, so the cancelled prompt set above plays no part and the
    // error comes from launchctl alone.
    startup.toggle(kAgent);
    ASSERT_TRUE(StoreWorld::waitFor([&] { return app.history().size() == 2; }));
    // With no output to quote, the message is built from the exit status: exit 5 gives "launchctl
    // failed (5)".
    EXPECT_EQ(app.history().first().error, "launchctl failed (5)");
    EXPECT_EQ(app.history().first().lines.value(0).after, "unchanged");
    EXPECT_EQ(app.toast()->text, "launchctl failed (5)");
}

TEST(StartupPage, WithoutAnEngineAChangeRunsButIsNotRecorded)
{
    // The broken catalog stays this test's own.
    struct CatalogReset
    {
        // Declared before the world, so it is destroyed after it and the variable stays set for as
        // long as the store lives.
        ~CatalogReset() { qunsetenv("ZORVEK_CATALOG"); }
    } reset;
    StoreWorld world("not a catalog");
    AppModel &app = world.store();
    ASSERT_EQ(app.engine(), nullptr);
    StartupModel &startup = loaded(app);
    toggleAndWait(startup, kAgent);
    EXPECT_EQ(gui(world.mac, "com.quarrygames.launcher.agent"), "disabled/unloaded");
    EXPECT_TRUE(app.history().isEmpty());

    world.mac.replaceProgram("/bin/launchctl", "echo 'Operation not permitted' >&2; exit 1");
    startup.toggle(kAgent);
    // Without an engine no history entry will come, so the toast is the sign that the change has
    // failed.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return app.toast().has_value(); }));
    // When launchctl does write to its error output, that text is shown in place of the exit
    // status message.
    EXPECT_EQ(app.toast()->text, "Operation not permitted");
    EXPECT_TRUE(app.history().isEmpty());
}

TEST(StartupPage, LoginItemsAndShowPlistOpenThroughTheWorkspace)
{
    StoreWorld world;
    AppModel &app = world.store();
    StartupModel &startup = loaded(app);
    startup.openLoginItems();
    startup.reveal(kDaemon);
    // An unknown id must open nothing, which is why the list below holds two entries after three
    // calls.
    startup.reveal("user:no.such.job");
    EXPECT_EQ(world.mac.state("opened").value("opened").toArray(),
              (QJsonArray{QJsonObject{{"kind", "settings"}, {"target", "com.apple.LoginItems-Settings.extension"}},
                          QJsonObject{{"kind", "reveal"},
                                      {"target", SystemRoot::path("/Library/LaunchDaemons/com.shieldvpn.helper.plist")}}}));
}
