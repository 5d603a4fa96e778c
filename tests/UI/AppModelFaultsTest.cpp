/*
 * Drives the store through overlapping batches, late results, damaged or blocked store files, and
 * tweaks that do not fit the machine. Each test builds its own StoreWorld, takes the store from
 * it, starts work and then waits for a condition or settles before it looks at the items, the
 * history and the toast. What matters is often what the store holds between two steps, so several
 * tests look at it inside a batch's done callback. Service replacements are set before the store
 * is first asked for.
 */
#include "StoreCatalog.h"
#include "StoreWorld.h"
#include "TweakCardLook.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <future>
#include <mutex>

namespace {

// Counts the history entries that match both the tweak and the kind, so a test can tell one change
// from the same change recorded twice. The kind is compared as exact text, such as "Applied" or
// "Reverted".
int entries(const AppModel &store, const QString &tweakId, const QString &kind)
{
    return int(std::count_if(store.history().cbegin(), store.history().cend(), [&](const ChangeEntry &e) {
        return e.tweakId == tweakId && e.kind == kind;
    }));
}

// Keeps the order of the items. With onlyApplied set, items that are off are left out, which lets
// one call ask whether a tweak is both visible and shown as applied.
QStringList ids(const QList<TweakItem> &items, bool onlyApplied = false)
{
    QStringList list;
    for (const TweakItem &i : items)
        if (!onlyApplied || i.applied)
            list << i.id();
    return list;
}

} // namespace

TEST(AppModelFaults, BusyFollowsEachBatchUntilItEnds)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    // A copy of the store's state at the moment one batch ends. Copying is needed because the
    // later batches change the same set before the test gets to compare it.
    struct Seen {
        QSet<QString> busy;
        bool bulk;
    };
    QList<Seen> seen;
    const auto note = [&](const AppModel::Errors &) { seen << Seen{store.busy(), store.bulkBusy()}; };

    // "keys" is in the first and the second batch, so the end of the first must not clear it. The
    // first and third hold two tweaks each and the second holds one, which separates the bulk flag
    // from plain busyness.
    store.perform({world.item("dock"), world.item("keys")}, true, note);
    store.perform({world.item("keys")}, true, note);
    store.perform({world.item("wifi"), world.item("ask")}, true, note);
    // All three batches count as busy from the moment they are asked for, and the shared "keys"
    // appears once because this is a set.
    EXPECT_EQ(store.busy(), QSet<QString>({"dock", "keys", "wifi", "ask"}));
    EXPECT_TRUE(store.bulkBusy());
    ASSERT_TRUE(world.waitFor([&] { return seen.size() == 3; }));

    // The first batch's end leaves "keys" to the second and the bulk flag to the third.
    EXPECT_EQ(seen[0].busy, QSet<QString>({"keys", "wifi", "ask"}));
    EXPECT_TRUE(seen[0].bulk);
    // The second batch was the last one holding "keys", so it goes now. The two tweaks of the
    // third batch remain, and with them the bulk flag.
    EXPECT_EQ(seen[1].busy, QSet<QString>({"wifi", "ask"}));
    EXPECT_TRUE(seen[1].bulk);
    EXPECT_EQ(seen[2].busy, QSet<QString>());
    EXPECT_FALSE(seen[2].bulk);
}

TEST(AppModelFaults, ToggleNeverActsOnAStaleState)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    // A copy, not a reference into the store: it goes on saying "not applied" after the tweak is
    // switched on, and the last part of the test depends on that.
    const TweakItem before = world.item("keys");
    ASSERT_FALSE(before.applied);

    // While its batch runs the card's state is stale: a second switch does nothing.
    store.toggle(before);
    store.toggle(before);
    // Empty until the callback has run, so the wait below can tell "not called yet" from "called,
    // and nothing was started".
    std::optional<bool> toggledInDone;
    // This batch is queued behind the one for "keys", so when its callback runs both changes are
    // made but the items have not been read again. A toggle acting on those items would apply a
    // second time.
    store.perform({world.item("wifi")}, true, [&](const AppModel::Errors &) {
        // Between a batch's end and its refresh the items still show the old state.
        store.toggle(world.item("keys"));
        store.toggle(world.item("wifi"));
        // Either id in the busy set here would mean that one of the two toggles had started a new
        // batch.
        toggledInDone = store.busy().contains("keys") || store.busy().contains("wifi");
    });
    ASSERT_TRUE(world.waitFor([&] { return toggledInDone.has_value(); }));
    EXPECT_FALSE(*toggledInDone);
    world.settle();
    EXPECT_TRUE(world.item("keys").applied);
    EXPECT_TRUE(world.item("wifi").applied);
    // The item states alone would not reveal a repeated apply, since applying twice ends in the
    // same state. The history would hold two entries.
    EXPECT_EQ(entries(store, "keys", "Applied"), 1);
    EXPECT_EQ(entries(store, "wifi", "Applied"), 1);

    // A copy held from before the change switches from the store's current state.
    store.toggle(before);
    // The copy says "off" while the store says "on". Following the copy would apply again and
    // leave two "Applied" entries; following the store gives one "Reverted".
    world.settle();
    EXPECT_FALSE(world.item("keys").applied);
    EXPECT_EQ(entries(store, "keys", "Reverted"), 1);
    EXPECT_EQ(entries(store, "keys", "Applied"), 1);
}

TEST(AppModelFaults, OverlappingHealthRunsPublishInStartOrder)
{
    StoreWorld world(kStoreCatalog);
    // One name for each hardware reading: the first for the store's own start, the next two for
    // the two reloads below. The name travels in osBuild into the health report, where it shows
    // which run was published. A fourth reading would find the list empty.
    QStringList builds = {"start", "slow", "fast"};
    std::mutex lock;
    world.services.readHardware = [&] {
        // takeFirst changes the shared list, so two readings at once must not reach it together.
        std::lock_guard<std::mutex> hold(lock);
        HardwareDetails h;
        h.osBuild = builds.takeFirst();
        return h;
    };
    // Opened on every way out, so that the store's end never waits on it.
    struct Gate {
        // The gate is declared after the world and so is destroyed before it. If an assertion
        // leaves the test early, the destructor opens the gate first, and a waiting health run can
        // finish before the store is torn down.
        std::promise<void> promise;
        bool open = false;
        void release()
        {
            // A promise can be fulfilled once, and a second set_value throws. The exchange makes
            // release() harmless to repeat, which happens here when the destructor follows the
            // explicit call.
            if (!std::exchange(open, true))
                promise.set_value();
        }
        ~Gate() { release(); }
    } gate;
    std::shared_future<void> released = gate.promise.get_future().share();
    // The shared future is captured by value, so the function has its own handle on the result.
    // Just the run for "slow" waits; the other two return at once.
    world.services.runHealth = [released](const SystemProfile &, const HardwareDetails &h, double) {
        if (h.osBuild == "slow")
            released.wait();
        HealthReport r;
        r.items << HealthItem{h.osBuild, "", "", HealthItem::Status::Pass, {}, ""};
        return r;
    };
    AppModel &store = world.store();
    const auto shown = [&] { return store.health().items.isEmpty() ? QString() : store.health().items[0].id; };
    ASSERT_TRUE(world.waitFor([&] { return shown() == "start"; }));

    store.reloadHardware();
    // Waiting for the hardware to read "slow" fixes the order: that reading is in before the next
    // reload takes "fast" from the list.
    ASSERT_TRUE(world.waitFor([&] { return store.hardware().osBuild == "slow"; }));
    store.reloadHardware();
    ASSERT_TRUE(world.waitFor([&] { return shown() == "fast"; }));

    gate.release();
    // The slow run now ends last. Its result may still be queued for this thread, so the events
    // are handled before the check; otherwise the test could pass just because the late report had
    // not arrived.
    store.waitForBackground();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), "fast");
}

TEST(AppModelFaults, AChangeThatCannotBeRecordedShowsAnErrorToast)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    // Applied while both files can still be written, so that there is a saved setting to remove
    // and a history to add to when the undo comes.
    ASSERT_TRUE(world.run({"dock"}, true).isEmpty());
    // From here on neither store file can be replaced: folders stand in their place.
    const QString backup = store.engine()->backups().file();
    const QString history = store.engine()->history().file();
    for (const QString &file : {backup, history}) {
        ASSERT_TRUE(QFile::rename(file, file + ".kept"));
        // The folder is given a child because a file can't be renamed over a folder, and one with
        // something in it can't simply be removed as empty either.
        ASSERT_TRUE(QDir().mkpath(file + "/blocked"));
    }
    // The undo itself works, so the batch reports no errors. The failed record is told by the
    // toast alone, which is why the toast is checked separately.
    EXPECT_TRUE(world.run({"dock"}, false).isEmpty());
    ASSERT_TRUE(store.toast());
    EXPECT_TRUE(store.toast()->isError);
    EXPECT_EQ(store.toast()->text, "Hide the Dock undone. Log out and back in to finish. It could not be recorded: "
                                   "The saved settings could not be "
                                   "removed from " + backup + ". The change could not be written to " + history + ".");
    // The Mac changed; the store still counts the tweak as applied by Zorvek, as its file does.
    EXPECT_FALSE(world.item("dock").applied);
    EXPECT_TRUE(world.item("dock").byZorvek);
}

TEST(AppModelFaults, ATweakForAnotherKindOfMacIsNeverCountedAppliedNorSwitched)
{
    struct Case { QString machine; QString id; QString reason; bool readsApplied; };
    // readsApplied is what the engine finds when it looks at the raw setting. It is true in the
    // first case, so the item's own "applied" has to be held back by the fit and not by the
    // reading.
    const QList<Case> cases = {
        // A desktop's own hibernation setting is the laptop tweak's value.
        {"intel-desktop", "hibernation-off", "Only for MacBooks.", true},
        {"silicon-desktop", "gpu-discrete", "Only for Intel Macs.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine.toStdString());
        StoreWorld world(QByteArray(), c.machine);
        AppModel &store = world.store();
        // Kept to compare with the output at the end, which shows that neither the toggle nor the
        // two batches changed a power setting.
        const QString power = world.mac.tool("pmset", {"-g"}).out;
        TweakItem item = world.item(c.id);
        EXPECT_EQ(item.unfit, c.reason);
        EXPECT_EQ(store.engine()->isApplied(*item.tweak), c.readsApplied);
        EXPECT_FALSE(item.applied);
        EXPECT_TRUE(TweakCardLook::unfitOff(item));
        for (const TweakCardLook::Tag &tag : TweakCardLook::tags(item))
            EXPECT_TRUE(tag.text != "Already set" && tag.text != "Applied") << tag.text.toStdString();
        EXPECT_EQ(store.highRiskOn(), 0);
        EXPECT_FALSE(ids(store.visible("All"), true).contains(c.id));

        store.toggle(item);
        EXPECT_FALSE(store.busy().contains(c.id));
        for (const bool apply : {true, false}) {
            std::optional<AppModel::Errors> errors;
            // Unlike toggle, which does nothing here, perform answers with an error for the tweak,
            // for applying and undoing alike, and the toast repeats it after the tweak's name.
            store.perform({item}, apply, [&](const AppModel::Errors &e) { errors = e; });
            ASSERT_TRUE(world.waitFor([&] { return errors.has_value(); }));
            EXPECT_EQ(*errors, (AppModel::Errors{{c.id, c.reason}}));
            EXPECT_EQ(world.toastText(), world.item(c.id).name() + ": " + c.reason);
        }
        world.settle();
        EXPECT_EQ(world.mac.tool("pmset", {"-g"}).out, power);
        // Being refused must come before any request for admin rights: the user is not asked for a
        // password for a change that can't happen.
        EXPECT_EQ(world.mac.state("admin").value("prompts").toInt(), 0);
        EXPECT_EQ(entries(store, c.id, "Applied") + entries(store, c.id, "Reverted"), 0);

        // States saved for it elsewhere change nothing: it is neither undone nor drifted.
        ASSERT_TRUE(store.engine()->backups().addIfAbsent(c.id, {QString("3")}));
        store.refresh();
        world.settle();
        // The saved state still marks the item as this program's, but the lists that lead to
        // action, undoing and reapplying, leave it out.
        EXPECT_TRUE(world.item(c.id).byZorvek);
        EXPECT_FALSE(ids(store.appliedByZorvek()).contains(c.id));
        EXPECT_TRUE(store.drifted().isEmpty());
    }
}

TEST(AppModelFaults, AStoreThatCannotBeReadIsToldOnceAndItsTweaksStayThisProgramsDoing)
{
    for (const QString name : {"backup.json", "history.json"}) {
        SCOPED_TRACE(name.toStdString());
        StoreWorld world(kStoreCatalog);
        {
            // The engine lives in its own block so that it is gone before the file is cut. It
            // writes both records without the store having been built yet.
            TweakEngine engine;
            ASSERT_TRUE(engine.apply({engine.find("dock")}).isEmpty());
        }
        QFile f(world.mac.dataDir() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Half of a JSON document lacks its closing brackets, so the file exists and has content
        // but can't be parsed.
        ASSERT_TRUE(f.resize(f.size() / 2));
        f.close();

        AppModel &store = world.store();
        // The store must exist first, as it is the reading of the damaged file that sets it aside.
        // Exactly one copy is expected, and the toast must name it by its full path.
        const QStringList kept = QDir(world.mac.dataDir()).entryList({name + ".corrupt-*"});
        ASSERT_EQ(kept.size(), 1);
        ASSERT_TRUE(store.toast());
        EXPECT_TRUE(store.toast()->isError);
        EXPECT_TRUE(store.toast()->text.endsWith("could not be read, so it was set aside as " + world.mac.dataDir()
                                                 + "/" + kept[0] + "."))
            << store.toast()->text.toStdString();
        // Each toast has its own id, so an unchanged id after the refresh proves that no second
        // message was shown, even one with the same text.
        const QUuid told = store.toast()->id;
        store.refresh();
        world.settle();
        EXPECT_EQ(store.toast()->id, told) << "told once";

        // The history still says this program applied the tweak: it shows so, and
        // its undo leaves the value the kept copy can restore.
        const TweakItem dock = world.item("dock");
        EXPECT_TRUE(dock.applied);
        EXPECT_TRUE(dock.byZorvek);
        if (name == "backup.json") {
            store.toggle(dock);
            world.settle();
            EXPECT_TRUE(world.toastText().startsWith("Hide the Dock: Not undone, so that the settings from before it "))
                << world.toastText().toStdString();
            // With the saved settings unreadable there is no earlier value to return to, so the
            // undo is refused and the Dock's setting stays as the tweak left it.
            EXPECT_EQ(world.mac.defaultsRead("com.apple.dock", "autohide"), "1");
            EXPECT_TRUE(world.item("dock").byZorvek);
        } else {
            EXPECT_TRUE(store.history().isEmpty());
        }
    }
}
