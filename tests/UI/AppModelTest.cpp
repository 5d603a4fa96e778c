/*
 * Checks the store's everyday behaviour: loading, toggling, result messages, moods, theme,
 * filters, drift and profiles. Tests change tweaks through the world's run helper or the store's
 * own calls, then compare the items, the busy set, the toast and the simulated Mac's settings.
 * Several steps within a test build on the state left by the ones before, so their order matters.
 * Settings and services that the store reads while starting are put in place before it is built.
 */
#include "StoreCatalog.h"
#include "StoreWorld.h"

#include "Palette.h"
#include "Theme.h"

#include "Monitor/SystemSampler.h"
#include "Tweaks/TweakEngine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Keeps the order of the list, so comparisons made with it check the order as well as the
// contents.
QStringList ids(const QList<TweakItem> &items)
{
    QStringList list;
    for (const TweakItem &i : items)
        list << i.id();
    return list;
}

} // namespace

TEST(AppModel, CatalogThatFailsToLoadLeavesACompleteStore)
{
    // The text stops inside its first object, with neither the brace nor the bracket closed, so
    // parsing fails as a whole and no tweak is available.
    StoreWorld world("[{id: 'x', name: 'X'");
    // Written before the store is built, because the start page is read then. It shows that the
    // settings are honoured even with no catalog.
    ASSERT_EQ(world.mac.tool("defaults", {"write", "dev.zorvek.mac", "startPage", "-string", "settings"}).status, 0);
    int hardwareReads = 0;
    world.services.readHardware = [&] {
        ++hardwareReads;
        return HardwareDetails();
    };
    AppModel &store = world.build();

    // There is no engine at all in this state, so every call further down has to manage without
    // one.
    EXPECT_EQ(store.engine(), nullptr);
    ASSERT_TRUE(store.loadError());
    EXPECT_TRUE(store.loadError()->contains("Syntax error")) << store.loadError()->toStdString();
    EXPECT_FALSE(store.loading());
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_EQ(store.page(), Page(Page::settings));
    // Hardware reading and sampling do not depend on the catalog, and must go on when it can't be
    // read.
    EXPECT_TRUE(world.waitFor([&] { return hardwareReads == 1; }));
    store.sampler()->waitForWork();
    EXPECT_GE(store.sampler()->sampleCount(), 1);

    // Batches and imports have nothing to act on.
    QSignalSpy busy(&store, &AppModel::busyChanged);
    store.reapplyDrifted();
    store.perform(QVariantList{"x"}, true);
    EXPECT_EQ(busy.count(), 0);
    EXPECT_FALSE(store.toast());
    const QString file = world.mac.tempDir() + "/p.json";
    store.exportProfileTo(QUrl::fromLocalFile(file));
    // An export without tweaks is still a valid profile: the import that follows reads the same
    // file back and finds nothing left to do, with no error.
    EXPECT_EQ(world.toastText(), "Profile saved with 0 tweaks.");
    store.importProfileFrom(QUrl::fromLocalFile(file));
    EXPECT_EQ(world.toastText(), "Everything in that profile is already applied.");
}

TEST(AppModel, ToggleAsksFirstForRiskyTweaksOnly)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();

    store.toggle(world.item("risky"));
    ASSERT_TRUE(store.confirming());
    EXPECT_EQ(store.confirming()->id(), "risky");
    // A second question replaces the first. "risky" is dropped without being applied, and
    // confirming afterwards concerns "ask" alone.
    store.toggle(world.item("ask"));
    EXPECT_EQ(store.confirming()->id(), "ask");
    EXPECT_TRUE(store.busy().isEmpty());

    // A tweak that needs no question starts at once and leaves the open question as it was.
    store.toggle(world.item("keys"));
    EXPECT_EQ(store.busy(), QSet<QString>{"keys"});
    EXPECT_EQ(store.confirming()->id(), "ask");
    world.settle();
    EXPECT_TRUE(world.item("keys").applied);

    store.confirmPending();
    EXPECT_FALSE(store.confirming());
    EXPECT_EQ(store.busy(), QSet<QString>{"ask"});
    world.settle();
    EXPECT_TRUE(world.item("ask").applied);
    // The pending tweak was used up by the first confirmation, so a repeated one, such as a double
    // click, starts nothing.
    store.confirmPending();
    EXPECT_TRUE(store.busy().isEmpty());

    // Switching off never asks, also for a high-risk tweak.
    world.run({"risky"}, true);
    store.toggle(world.item("risky"));
    EXPECT_FALSE(store.confirming());
    world.settle();
    EXPECT_FALSE(world.item("risky").applied);

    // A dismissed alert leaves the tweak as it was.
    store.toggle(QVariant("risky"));
    store.setConfirmingValue(QVariant());
    EXPECT_FALSE(store.confirming());
    EXPECT_TRUE(store.busy().isEmpty());
}

TEST(AppModel, ResultToasts)
{
    StoreWorld world(kStoreCatalog);
    world.store();
    // The cases run in order on one store, so each starts from what the last one left. The ending
    // names one step for the whole batch: "keys" alone asks for a restart, but together with
    // "dock" the message asks for logging out, and "wifi" alone adds nothing.
    const struct {
        QStringList ids;
        bool apply;
        const char *text;
        bool isError;
    } cases[] = {
        {{"dock"}, true, "Hide the Dock applied. Log out and back in to finish.", false},
        {{"keys", "wifi"}, true, "2 tweaks applied. Restart to finish.", false},
        {{"wifi", "keys", "dock"}, false, "3 tweaks undone. Log out and back in to finish.", false},
        {{"keys"}, true, "Fast key repeat applied. Restart to finish.", false},
        {{"wifi", "keys"}, false, "2 tweaks undone. Restart to finish.", false},
        {{"wifi"}, true, "Quiet WIFI scans applied.", false},
        {{"dock", "broken"}, true, "Broken: nope", true},
        {{"wifi", "broken2", "broken"}, true, "Also broken: still no (+1 more)", true},
        {{"broken3", "broken", "broken2"}, true, "Broken too: /bin/sh -c exit 5 failed (5) (+2 more)", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const AppModel::Errors errors = world.run(c.ids, c.apply);
        EXPECT_EQ(world.toastText(), c.text);
        EXPECT_EQ(world.build().toast()->isError, c.isError);
        // The errors handed to the callback and the look of the toast must agree: an error toast
        // exactly when the batch returned errors.
        EXPECT_EQ(errors.isEmpty(), !c.isError);
    }
    // The tweak that succeeded in a failing batch is applied all the same.
    EXPECT_TRUE(world.item("dock").applied);
}

TEST(AppModel, EveryToastIsNew)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    world.run({"keys"}, true);
    // Copied, because the store's toast is replaced by the next run.
    const AppModel::Toast first = *store.toast();
    // Applying what is already applied gives the same words again. The new id is what sets the
    // second message apart from the first.
    world.run({"keys"}, true);
    EXPECT_EQ(store.toast()->text, first.text);
    EXPECT_NE(store.toast()->id, first.id);
    // An error stays twice as long as an ordinary message.
    EXPECT_EQ(first.seconds(), 4);
    EXPECT_EQ(AppModel::Toast::error("x").seconds(), 8);
}

TEST(AppModel, CelebrationEndsThreeSecondsAfterTheFirstSuccessfulApply)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    // Undoing is a successful batch too, but it is no reason to celebrate.
    world.run({"keys"}, false);
    EXPECT_FALSE(store.celebrating());

    world.run({"keys"}, true);
    EXPECT_TRUE(store.celebrating());
    EXPECT_EQ(store.mascotMoodText(), "goodjob");
    // The second apply comes 2000 ms into the celebration. Then 999 ms more make 2999, still
    // celebrating, and 1 more makes 3000, the end. Had the second apply started the time anew, it
    // would have lasted until 5000.
    world.timers.advance(2000);
    world.run({"wifi"}, true);
    world.timers.advance(999);
    EXPECT_TRUE(store.celebrating());
    world.timers.advance(1);
    EXPECT_FALSE(store.celebrating());
    EXPECT_EQ(store.mascotMoodText(), "normal");

    // A batch in which everything failed starts no celebration and changes the mood instead.
    world.run({"broken"}, true);
    EXPECT_FALSE(store.celebrating());
    EXPECT_EQ(store.mascotMoodText(), "surprised");
}

TEST(AppModel, MoodFollowsTheStore)
{
    StoreWorld world(kStoreCatalog);
    int run = 0;
    world.services.runHealth = [&](const SystemProfile &, const HardwareDetails &, double) {
        ++run;
        HealthReport r;
        r.items << HealthItem{"disk", "Disk", "", HealthItem::Status::Pass, {}, ""};
        return r;
    };
    // build is used so that the mood can be seen before loading has ended; the next wait covers
    // both the loading and the first health report.
    AppModel &store = world.build();
    EXPECT_EQ(store.mascotMoodText(), "thinking");
    // The single passing item gives the full score of 100, so health can't be what holds the mood
    // back below.
    ASSERT_TRUE(world.waitFor([&] { return !store.loading() && store.health().score() == 100; }));
    // A healthy Mac, but recommended tweaks are still off.
    EXPECT_EQ(store.mascotMoodText(), "normal");

    QSignalSpy mood(&store, &AppModel::mascotMoodChanged);
    // This spy starts while the mood is "normal", so the three changes counted at the end are
    // those from here on. The "working" mood is there as soon as the batch is asked for.
    store.perform(store.recommendedPending(), true);
    EXPECT_EQ(store.mascotMoodText(), "working");
    world.settle();
    // Moves past the celebration, which would otherwise hide the final mood. With nothing
    // recommended left to do and full health, that is "cool".
    world.timers.advance(3000);
    EXPECT_EQ(ids(store.recommendedPending()), QStringList());
    EXPECT_EQ(store.mascotMoodText(), "cool");
    EXPECT_EQ(mood.count(), 3); // working, goodjob, cool
}

TEST(AppModel, SetThemeRewritesThePaletteAndAlwaysCountsUp)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.build();
    QSignalSpy version(&store, &AppModel::themeVersionChanged);
    // The names are compared exactly: "Extreme" with a capital gives the green palette, as "dark"
    // does, and yet it is saved just as it was passed. "extreme" stands twice in a row to show
    // that setting the same theme again still raises the version, from 1 to 2.
    const struct {
        const char *name;
        bool orange;
    } cases[] = {{"extreme", true}, {"extreme", true}, {"dark", false}, {"Extreme", false}, {"dark", false}};
    qint64 expected = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store.setTheme(c.name);
        EXPECT_EQ(store.themeVersion(), ++expected);
        EXPECT_EQ(Theme::current(), c.orange ? Palette::orange() : Palette::green());
        EXPECT_EQ(world.mac.defaultsRead("dev.zorvek.mac", "theme"), c.name);
    }
    // One signal for each of the five calls, including those that left the palette as it was.
    EXPECT_EQ(version.count(), 5);
}

TEST(AppModel, MenuBarStateWritesItsSetting)
{
    StoreWorld world(kStoreCatalog);
    // The stored value has to be there before the build, since the menu bar state takes its first
    // value from it.
    ASSERT_EQ(world.mac.tool("defaults", {"write", "dev.zorvek.mac", "menuBar", "-bool", "false"}).status, 0);
    MenuBarState *menuBar = world.build().menuBar();
    EXPECT_FALSE(menuBar->value());
    QSignalSpy changed(menuBar, &MenuBarState::valueChanged);
    // Setting the value it already has sends no signal, so the two calls together give one. The
    // setting reads back as "1" because defaults prints a true boolean that way.
    menuBar->setValue(false);
    menuBar->setValue(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(world.mac.defaultsRead("dev.zorvek.mac", "menuBar"), "1");
}

TEST(AppModel, ListsFiltersAndCounts)
{
    // Each tweak has its part: "a" needs a desktop, "b" and "d" have no actions, "c" and "e" write
    // one setting each. "WiFi" is spelt in three ways, in names and descriptions, for the search,
    // and the category of "e" is itself called "All".
    StoreWorld world(R"([
      {id: 'a', name: 'Power save', description: 'Lowers clocks on WiFi.', category: 'Power', recommended: true,
       requires: ['desktop'], actions: []},
      {id: 'b', name: 'Loud', description: 'd', category: 'Audio', risk: 'high', actions: []},
      {id: 'c', name: 'WIFI boost', description: 'd', category: 'Gaming', recommended: true,
       actions: [{type: 'defaults', domain: 'com.apple.x', key: 'c', value: true}]},
      {id: 'd', name: 'Battery', description: 'No wifi.', category: 'Battery', risk: 'medium', actions: []},
      {id: 'e', name: 'Odd', description: 'd', category: 'All',
       actions: [{type: 'defaults', domain: 'com.apple.x', key: 'e', value: true}]},
    ])");
    AppModel &store = world.store();
    // This is not the order of the catalog, where Power comes first and Gaming third.
    EXPECT_EQ(store.categories(), QStringList({"Gaming", "Power", "All", "Audio", "Battery"}));
    // "All" counts every tweak, not just the one whose category has that name. Other categories
    // are matched with their exact case, so "power" finds none.
    EXPECT_EQ(store.count("All"), 5);
    EXPECT_EQ(store.count("Power"), 1);
    EXPECT_EQ(store.count("power"), 0);

    // Spaces and tabs around the words are dropped and case is ignored. "a" and "d" match by
    // description and "c" by name.
    store.setSearch(" \tWiFi  ");
    EXPECT_EQ(ids(store.visible("All")), QStringList({"a", "c", "d"}));
    // A line break at the end is not dropped, so it becomes part of the text searched for, and no
    // tweak contains it.
    store.setSearch("wifi\n");
    EXPECT_EQ(ids(store.visible("All")), QStringList());
    store.setSearch("");
    store.setOnlyRecommended(true);
    // The filter goes by the catalog's mark and keeps "a", which does not fit this Mac.
    // recommended() leaves it out, because it can't be applied here.
    EXPECT_EQ(ids(store.visible("All")), QStringList({"a", "c"}));
    EXPECT_EQ(ids(store.recommended()), QStringList({"c"}));
    store.setOnlyRecommended(false);
    store.setRiskFilterText("low");
    EXPECT_EQ(ids(store.visible("All")), QStringList({"a", "c", "e"}));
    store.setRiskFilter(std::nullopt);
    EXPECT_EQ(ids(store.visible("Audio")), QStringList({"b"}));

    // Tweaks without actions read as applied; the desktop one does not fit this laptop
    // and never counts as applied.
    EXPECT_EQ(store.appliedCount(), 2);
    EXPECT_EQ(store.highRiskOn(), 1);
    EXPECT_EQ(ids(store.recommendedPending()), QStringList({"c"}));
    store.setOnlyApplied(true);
    EXPECT_EQ(ids(store.visible("All")), QStringList({"b", "d"}));
    store.setOnlyApplied(false);

    // "e" is applied and undone again, so it counts as undone and no longer as this program's. "b"
    // and "d" read as applied but were not applied by the store, so they are missing from the list
    // too. The newest history entry comes first.
    world.run({"c", "e"}, true);
    world.run({"e"}, false);
    EXPECT_EQ(ids(store.appliedByZorvek()), QStringList({"c"}));
    EXPECT_EQ(store.undoneCount(), 1);
    EXPECT_EQ(store.history().first().kind, "Reverted");
}

TEST(AppModel, RefreshReadsTheShippedCatalogAsInOrder)
{
    // The readings run side by side; the items hold what reading each tweak in turn gives.
    StoreWorld world;
    AppModel &store = world.store();
    // The ids are copied out before the run, which refreshes the items. Taking positions apart
    // from each other spreads the applied tweaks over the list, so results put in the wrong place
    // would show.
    const QStringList some = {store.items().value(0).id(), store.items().value(3).id(), store.items().value(7).id()};
    world.run(some, true);
    // A second engine, made after the run, reads the same simulated Mac one tweak at a time and
    // serves as the measure for the store's items.
    TweakEngine engine;
    ASSERT_EQ(store.items().size(), engine.tweaks().size());
    int applied = 0;
    for (qsizetype i = 0; i < engine.tweaks().size(); ++i) {
        const TweakItem &item = store.items()[i];
        EXPECT_EQ(item.id(), engine.tweaks()[i]->id());
        EXPECT_EQ(item.applied, engine.isApplied(*engine.tweaks()[i])) << item.id().toStdString();
        EXPECT_EQ(item.byZorvek, engine.backups().contains(item.id()));
        applied += item.applied;
    }
    // Some tweaks must be on and some off. If all were alike, the comparison above would pass even
    // with the readings mixed up.
    EXPECT_GT(applied, 0);
    EXPECT_LT(applied, engine.tweaks().size());
}

TEST(AppModel, DriftedTweaksApplyAgain)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    world.run({"dock", "keys"}, true);
    // Changed from outside, as another program would do it: the saved record still says that the
    // tweak was applied, while the setting no longer does. That difference is the drift, and the
    // refresh is needed to notice it.
    ASSERT_EQ(world.mac.tool("defaults", {"write", "com.apple.dock", "autohide", "-bool", "false"}).status, 0);
    store.refresh();
    world.settle();
    EXPECT_EQ(store.driftedIds(), QStringList{"dock"});
    store.reapplyDrifted();
    // "keys" was applied too but still holds, so it is not part of the batch.
    EXPECT_EQ(store.busy(), QSet<QString>{"dock"});
    world.settle();
    EXPECT_TRUE(store.drifted().isEmpty());
    EXPECT_TRUE(world.item("dock").applied);
}

TEST(AppModel, ProfileExportThenImportRoundTrips)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    const QString file = world.mac.tempDir() + "/Zorvek profile.json";

    world.run({"wifi", "keys", "risky"}, true);
    store.exportProfileTo(QUrl::fromLocalFile(file));
    EXPECT_EQ(world.toastText(), "Profile saved with 3 tweaks.");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(saved.value("app").toString(), "Zorvek for Mac");
    EXPECT_EQ(saved.value("version").toInt(), 1);
    // The tweaks were applied as "wifi", "keys", "risky" but are saved with "keys" first, so the
    // file does not follow the order of applying.
    EXPECT_EQ(saved.value("tweaks").toArray(), QJsonArray({"keys", "wifi", "risky"}));

    // Everything in it is still applied.
    store.importProfileFrom(QUrl::fromLocalFile(file));
    EXPECT_EQ(world.toastText(), "Everything in that profile is already applied.");
    EXPECT_TRUE(store.busy().isEmpty());

    // Undone, then imported: applied again in one batch, the risky one without asking.
    world.run({"wifi", "keys", "risky"}, false);
    // Import applies the profile as one batch. toggle would have stopped at "risky" to ask, and
    // the other two would have gone on without it.
    store.importProfileFrom(QUrl::fromLocalFile(file));
    EXPECT_EQ(store.busy(), QSet<QString>({"keys", "wifi", "risky"}));
    EXPECT_TRUE(store.bulkBusy());
    EXPECT_FALSE(store.confirming());
    world.settle();
    EXPECT_EQ(world.toastText(), "3 tweaks applied. Restart to finish.");
    EXPECT_EQ(ids(store.appliedByZorvek()), QStringList({"keys", "wifi", "risky"}));
}

TEST(AppModel, ProfileImportMessages)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    // The first case has the right app but no version, and the second breaks off in the middle.
    // Both get the same message as a file that does not exist. The last is a valid profile with
    // nothing to apply on this Mac, which is no error.
    const struct {
        const char *content; // nullptr: no file
        const char *toast;
        bool isError;
    } cases[] = {
        {R"({"app": "Zorvek for Mac", "tweaks": ["keys"]})", "That file is not a Zorvek profile.", true},
        {"{\"app\"", "That file is not a Zorvek profile.", true},
        {nullptr, "That file is not a Zorvek profile.", true},
        {R"({"app": "Zorvek for Mac", "version": 1, "tweaks": ["desk", "gone"]})",
         "Everything in that profile is already applied.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        const QString file = world.mac.tempDir() + "/in.json";
        // All cases share one path, so the file of the case before must go. Otherwise the case
        // without a file would read the old one.
        QFile::remove(file);
        if (c.content) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        store.importProfileFrom(QUrl::fromLocalFile(file));
        EXPECT_EQ(world.toastText(), c.toast);
        EXPECT_EQ(store.toast()->isError, c.isError);
        EXPECT_TRUE(store.busy().isEmpty());
    }

    // The parent folder does not exist, so the file can't be created. Just the start of the
    // message is compared, as the rest is the reason for the failure.
    store.exportProfileTo(QUrl::fromLocalFile(world.mac.tempDir() + "/missing/folder/p.json"));
    EXPECT_TRUE(world.toastText().startsWith("Could not save the profile: ")) << world.toastText().toStdString();
    EXPECT_TRUE(store.toast()->isError);
}

TEST(AppModel, ProfilePanelsAreAskedOfTheWindow)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.build();
    // The store opens no panel itself; it sends a signal, and the save request carries the file
    // name to suggest. The chosen file comes back through exportProfileTo or importProfileFrom.
    QSignalSpy save(&store, &AppModel::profileSaveRequested);
    QSignalSpy open(&store, &AppModel::profileOpenRequested);
    store.exportProfile();
    store.importProfile();
    ASSERT_EQ(save.count(), 1);
    EXPECT_EQ(save.first().first().toString(), "Zorvek profile.json");
    EXPECT_EQ(open.count(), 1);
}
