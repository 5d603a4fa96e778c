// What the store publishes of this Mac for the pages: the profile, the health
// report's measured count, whether the sensors open, Low Power Mode and the
// running version, each read as the views read it.
#include "StoreCatalog.h"
#include "StoreWorld.h"

#include "Monitor/SMC.h"
#include "Platform/AppBundle.h"
#include "Platform/Plist.h"
#include "System/PowerSettings.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// Pulls the statically linked QML module into the test program, so that "import Zorvek" in the
// view below resolves. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(ZorvekPlugin)

namespace {

// The store's values as a view binds to them.
class View
{
public:
    // Builds a small QML object whose properties bind to the store, so a test sees values after
    // their conversion to QML and also sees whether changes are announced. The store must outlive
    // the view.
    explicit View(AppModel &store)
    {
        QQmlComponent c(&m_engine);
        c.setData(R"(
            import QtQuick
            import Zorvek
            QtObject {
                required property AppModel app
                property var profile: app.profile
                property int measured: app.health.measuredCount
                property bool sensorsOpen: app.sensorsOpen
                property var lowPowerMode: app.lowPowerMode
                property string version: app.version
            })", QUrl("qrc:/mac.qml"));
        // The app property is required, so it has to be given at creation; setting it afterwards
        // would be too late and creation would fail.
        m_view.reset(c.createWithInitialProperties({{"app", QVariant::fromValue(&store)}}));
        EXPECT_TRUE(m_view) << c.errorString().toStdString();
    }
    // If the QML did not load this gives an invalid value, so a test fails on its comparison
    // instead of crashing.
    QVariant operator[](const char *name) const { return m_view ? m_view->property(name) : QVariant(); }
    QVariantMap profile() const { return (*this)["profile"].toMap(); }

private:
    // Declared before the object it creates, so that the object is destroyed first and the engine
    // after it.
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_view;
};

// The assertion leaves only this helper when it fails; the calling test carries on with the
// failure recorded.
void setLowPowerMode(const SimMac &mac, bool on)
{
    ASSERT_EQ(mac.tool("pmset", {"-a", "lowpowermode", on ? "1" : "0"}, true).status, 0);
}

} // namespace

TEST(StoreMac, TheProfileReadsAsEachMacWasProbed)
{
    const struct
    {
        const char *machine;
        const char *model;
        const char *cpu;
        bool appleSilicon;
        bool laptop;
        // An Intel Mac leaves both invalid. A missing or undefined entry in the profile map also
        // reads as an invalid QVariant, so the plain comparison below covers both kinds of Mac.
        QVariant performanceCores, efficiencyCores; // undefined: one kind of core
        const char *osVersion;
        bool lowPowerMode; // among the power settings
    } cases[] = {
        {"laptop", "Mac15,6", "Apple M3 Pro", true, true, 6, 6, "macOS 14.6.1", true},
        {"intel-desktop", "iMac20,1", "Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz", false, false, {}, {},
         "macOS 14.6.1", false},
        {"silicon-desktop", "Mac14,13", "Apple M2 Max", true, false, 8, 4, "macOS 14.5.0", false},
        {"intel-laptop", "MacBookPro16,1", "Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz", false, true, {}, {},
         "macOS 14.6.1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.machine);
        // Each case gets its own simulated Mac and store, both gone before the next case starts.
        StoreWorld world(kStoreCatalog, c.machine);
        AppModel &store = world.store();
        const QVariantMap p = View(store).profile();
        EXPECT_EQ(p["model"].toString(), c.model);
        EXPECT_EQ(p["cpu"].toString(), c.cpu);
        EXPECT_EQ(p["isAppleSilicon"].toBool(), c.appleSilicon);
        EXPECT_EQ(p["isLaptop"].toBool(), c.laptop);
        EXPECT_EQ(p["performanceCores"], c.performanceCores);
        EXPECT_EQ(p["efficiencyCores"], c.efficiencyCores);
        EXPECT_EQ(p["osVersion"].toString(), c.osVersion);
        // Cores and memory are not in the table. They are compared with the store's own profile
        // and must be above zero, so that two empty values cannot agree.
        EXPECT_EQ(p["cores"].toInt(), store.profile().cores);
        EXPECT_GT(p["cores"].toInt(), 0);
        EXPECT_EQ(p["memoryGB"].toInt(), store.profile().memoryGB);
        EXPECT_GT(p["memoryGB"].toInt(), 0);
        const QStringList keys = p["pmsetKeys"].toStringList();
        // Only the two laptops list lowpowermode, whereas displaysleep is expected on all four
        // machines.
        EXPECT_EQ(keys.contains("lowpowermode"), c.lowPowerMode) << keys.join(' ').toStdString();
        EXPECT_TRUE(keys.contains("displaysleep"));
    }
}

TEST(StoreMac, TheHealthReportCountsItsMeasuredItems)
{
    StoreWorld world(kStoreCatalog);
    using S = HealthItem::Status;
    // Replaces the empty report that the world installs by default. This has to happen before
    // build(), which creates the store from these services.
    world.services.runHealth = [](const SystemProfile &, const HardwareDetails &, double) {
        HealthReport r;
        for (const auto &[id, status] : {std::pair{"disk", S::Pass}, {"smart", S::NotMeasured}, {"uptime", S::Warn},
                                         {"lowpower", S::NotMeasured}, {"sip", S::Fail}})
            r.items << HealthItem{id, id, "", status, {}, ""};
        return r;
    };
    // Uses build() and not store(), because store() runs events until loading ends and the first
    // report might arrive before the zero can be seen.
    AppModel &store = world.build();
    const View view(store);
    EXPECT_EQ(view["measured"].toInt(), 0); // before the first check has come back
    ASSERT_TRUE(world.waitFor([&] { return !store.health().items.isEmpty(); }));
    // Pass, warn and fail count as measured. Of the five items two are not measured, which leaves
    // 3, and the view made earlier must have followed the change.
    EXPECT_EQ(view["measured"].toInt(), 3);
    EXPECT_EQ(store.health().measuredCount(), 3);
}

TEST(StoreMac, SensorsOpenWhenTheMacHasAnSmc)
{
    StoreWorld world(kStoreCatalog);
    EXPECT_TRUE(world.store().sensorsOpen());
    EXPECT_TRUE(View(world.store())["sensorsOpen"].toBool());
}

TEST(StoreMac, SensorsStayClosedWithoutAnSmcTable)
{
    StoreWorld world(kStoreCatalog);
    // The table is removed before the store is first built, so the store finds no SMC from the
    // start.
    ASSERT_TRUE(QFile::remove(world.mac.path("/var/macsim/smc.json")));
    // The shared connection is the process's, opened once; a connection of the
    // test's own sees this simulated Mac whatever ran before in the process.
    world.services.sensorsOpen = [] { return SMC(SmcUserClient::forSystem()).isOpen(); };
    EXPECT_FALSE(world.store().sensorsOpen());
    EXPECT_FALSE(View(world.store())["sensorsOpen"].toBool());
}

TEST(StoreMac, LowPowerModeIsReadOffTheMainThreadAtStartAfterBatchesAndWithHealthRuns)
{
    StoreWorld world(kStoreCatalog);
    // Atomic because the reads are expected on background threads while the test compares the
    // counts on the main one.
    std::atomic<int> reads = 0, onMain = 0;
    world.services.readPowerSettings = [&] {
        ++reads;
        // Adds 1 only for a read made on the main thread, so the count must still be 0 at the end.
        onMain += QThread::currentThread() == qApp->thread();
        return PowerSettings::current();
    };
    world.services.runHealth = [](const SystemProfile &, const HardwareDetails &, double) {
        HealthReport r;
        // One item is enough to make the report non-empty, which is how the wait below knows that
        // the health check is back.
        r.items << HealthItem{"disk", "Disk", "", HealthItem::Status::Pass, {}, ""};
        return r;
    };
    setLowPowerMode(world.mac, true);
    AppModel &store = world.store();
    const View view(store);
    // At start, and with the health check that follows the hardware read.
    ASSERT_TRUE(world.waitFor([&] { return store.lowPowerMode() == true && !store.health().items.isEmpty(); }));
    // Lets outstanding work finish before counting, so that an extra read still under way would be
    // noticed.
    store.waitForBackground();
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(view["lowPowerMode"], QVariant(true));

    setLowPowerMode(world.mac, false);
    world.run({"keys"}, true);
    ASSERT_TRUE(world.waitFor([&] { return store.lowPowerMode() == false; }));
    // A finished batch adds exactly one read, from 2 to 3; the explicit health run further down
    // makes it 4.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(view["lowPowerMode"], QVariant(false));

    setLowPowerMode(world.mac, true);
    store.runHealth();
    ASSERT_TRUE(world.waitFor([&] { return store.lowPowerMode() == true; }));
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(onMain, 0);
}

TEST(StoreMac, AMacWithoutLowPowerModeNeverReadsIt)
{
    // This machine has no lowpowermode among its power settings, as the profile table above shows.
    // The test then goes through all three occasions for a read: start, batch and health run.
    StoreWorld world(kStoreCatalog, "intel-desktop");
    std::atomic<int> reads = 0;
    world.services.readPowerSettings = [&] {
        ++reads;
        return PowerSettings::current();
    };
    AppModel &store = world.store();
    world.run({"keys"}, true);
    store.runHealth();
    // The default health report is empty and gives nothing to wait for, so background work is
    // drained before the zero is checked.
    store.waitForBackground();
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(store.lowPowerMode(), std::nullopt);
    EXPECT_FALSE(View(store)["lowPowerMode"].isValid()); // undefined: "Not on this Mac"
}

TEST(StoreMac, TheVersionIsTheRunningBundlesOrTheBuildsOwn)
{
    // The bundle path is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QString before = AppBundle::path();
    {
        StoreWorld world(kStoreCatalog);
        EXPECT_EQ(View(world.store())["version"].toString(), ZORVEK_PROJECT_VERSION);
    }
    {
        StoreWorld world(kStoreCatalog);
        const QString bundle = world.mac.tempDir() + "/Running/Zorvek.app";
        // Creating the MacOS folder also creates Contents, where Info.plist is written next.
        ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/MacOS"));
        ASSERT_TRUE(Plist::writeFile(bundle + "/Contents/Info.plist",
                                     QVariantMap{{"CFBundleIdentifier", "dev.zorvek.mac"},
                                                 {"CFBundleShortVersionString", "2.3.4"}}));
        // Set before the store is built. Both assertions come earlier, so a test that stops at one
        // of them has not changed the shared path.
        AppBundle::setPath(bundle);
        EXPECT_EQ(world.store().version(), "2.3.4");
        EXPECT_EQ(View(world.store())["version"].toString(), "2.3.4");
    }
    AppBundle::setPath(before);
}
