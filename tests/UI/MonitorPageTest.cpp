// The System Monitor page in a scene over a real store on each simulated Mac: its
// live values, its two arrangements, the sensors it cannot read, and the
// optimization card's buttons.
#include "HardwareNames.h"
#include "HealthScoreTexts.h"
#include "MetricTexts.h"
#include "QmlScene.h"
#include "ReadingTexts.h"
#include "StoreWorld.h"
#include "Theme.h"
#include "UptimeText.h"

#include "Monitor/HealthChecks.h"
#include "Monitor/SystemSampler.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Each test builds a MonitorPage, which owns a StoreWorld and a scene holding the page, then finds
// items by object name, depth first and hidden ones included. Expected texts mostly come from the
// same text functions and model values that belong to the page, so a comparison holds only while
// both sides look at one snapshot; nextTick gives that moment. Changes to the simulated Mac or its
// services that must be there from the start go through `prepare`, before the store is first asked
// for. Where a test waits on the model rather than the page, it then runs one pass of the event
// loop so the page can catch up.
QQuickItem *below(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    for (QQuickItem *child : from->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = below(child, name))
            return found;
    }
    return nullptr;
}

// The page alone, at a width of its own, over a store on a simulated Mac.
class MonitorPage
{
public:
    // `prepare` runs before the first store() call, so replaced services and removed files are in
    // place when the store starts. The error check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a constructor; the test goes on after a failure.
    explicit MonitorPage(const QString &machine, int width = 1150, const QByteArray &catalog = QByteArray(),
                         const std::function<void(StoreWorld &)> &prepare = {})
        : world(catalog, machine)
    {
        if (prepare)
            prepare(world);
        world.store();
        // The width goes into both the QML text and the window size: 1150 gives "MonitorView {
        // width: 1150 ; height: 1500 }" in a window of 1150 by 1500.
        scene = std::make_unique<QmlScene>(QByteArrayLiteral("MonitorView { width: ") + QByteArray::number(width)
                                               + " ; height: 1500 }",
                                           QVariantMap{{QStringLiteral("app"), QVariant::fromValue(&world.store())}},
                                           QSize(width, 1500));
        EXPECT_TRUE(scene->error().isEmpty()) << scene->error().toStdString();
    }

    AppModel &app() { return world.store(); }
    // A named item in the visual tree (delegates have no object parent), or one
    // below another.
    QQuickItem *item(const QString &name) const { return below(scene->root(), name); }
    // Names such as "value" and "badge" recur from card to card, so the search finds the outer
    // item first and looks only inside it. A missing outer item gives nullptr.
    QQuickItem *item(const QString &within, const QString &name) const
    {
        QQuickItem *outer = item(within);
        return outer ? below(outer, name) : nullptr;
    }
    // A missing item yields a marker such as "<missing cpuTemp/value>", so the comparison fails
    // with the path in its message instead of dereferencing null.
    QString text(const QString &within, const QString &name) const
    {
        QQuickItem *i = item(within, name);
        return i ? i->property("text").toString() : QStringLiteral("<missing %1/%2>").arg(within, name);
    }
    // Clicks the item's centre where it stands, without scrolling, so that point must lie inside
    // the window.
    void click(const QString &name)
    {
        QQuickItem *i = item(name);
        ASSERT_NE(i, nullptr) << name.toStdString();
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(&scene->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // The item's top left corner in scene coordinates, which lets cards with different parents be
    // compared. A missing item gives (-1, -1).
    QPointF at(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i ? i->mapToScene(QPointF()) : QPointF(-1, -1);
    }
    // Waits for the sampler's next announcement; `check` runs right after the
    // page has taken it, before the sampler moves on.
    void nextTick(const std::function<void()> &check = {})
    {
        bool ticked = false;
        // Direct connections run in the order they were made. This one is made after the page's
        // own, so `check` sees a page that has already taken the new snapshot. The guard keeps
        // `check` to the first announcement if more arrive before the disconnect.
        QMetaObject::Connection link = QObject::connect(app().sampler(), &SystemSampler::changed, [&] {
            if (ticked)
                return;
            ticked = true;
            if (check)
                check();
        });
        // EXPECT, not ASSERT: after a timeout the code must still reach the disconnect, because
        // the lambda refers to locals of this call.
        EXPECT_TRUE(StoreWorld::waitFor([&] { return ticked; }));
        QObject::disconnect(link);
    }

    // Declared before `scene`: members are destroyed in reverse order, so the scene goes while the
    // store it is bound to still exists.
    StoreWorld world;
    std::unique_ptr<QmlScene> scene;
};

// The hardware and health as the application reads them.
void realReadings(StoreWorld &w)
{
    const StoreServices system = StoreServices::system();
    // Just these two services are replaced; the others stay as StoreWorld set them up.
    w.services.readHardware = system.readHardware;
    w.services.runHealth = system.runHealth;
}

void expectCard(const MonitorPage &page, const QString &key, const MetricTexts::Card &card)
{
    const QString name = QStringLiteral("metric-") + key;
    // Adds the card's name to failures below, since the same checks run for four cards.
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(page.text(name, "title"), card.title);
    EXPECT_EQ(page.text(name, "badge"), card.badge);
    EXPECT_EQ(page.text(name, "value"), card.value);
    EXPECT_EQ(page.text(name, "unit"), card.unit);
    EXPECT_EQ(page.text(name, "secondary"), card.secondary);
    EXPECT_EQ(page.text(name, "detail"), card.detail);
    QQuickItem *accent = page.item(name, "accent");
    ASSERT_NE(accent, nullptr);
    // An absent accent and an empty one both hide the item.
    EXPECT_EQ(accent->isVisible(), card.accent.has_value() && !card.accent->isEmpty());
    // The item puts a separator in front of the accent, so "live" is shown as "  ·  live". An
    // absent accent leaves the text unchecked.
    if (card.accent) {
        EXPECT_EQ(accent->property("text").toString(), QStringLiteral("  ·  ") + *card.accent);
    }
}

// One simulated Mac and what the page must show for it; the name selects the machine StoreWorld
// simulates.
struct Machine
{
    const char *name;
    bool split;    // the CPU card shows the performance and efficiency loads
    int warnings;  // of the health check on this Mac
};

// gtest finds this by argument-dependent lookup and prints the machine's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const Machine &m, std::ostream *out)
{
    *out << m.name;
}

class MonitorOnEachMac : public ::testing::TestWithParam<Machine>
{
};

} // namespace

TEST_P(MonitorOnEachMac, LiveValuesAndBothArrangements)
{
    const Machine m = GetParam();
    // 1149 is one below the width at which the cards move into single rows, so the page starts in
    // the compact arrangement.
    MonitorPage page(QString::fromLatin1(m.name), 1149, QByteArray(), realReadings);
    AppModel &app = page.app();
    // The report arrives after the page is built; the counts further down need it.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !app.health().items.isEmpty(); }));
    // The CPU load needs two readings, the split two per-core readings.
    page.nextTick();

    // The expected cards are made inside the callback, from the snapshot the page has just taken.
    // Once the sampler moves on, the two sides could differ.
    page.nextTick([&] {
        const SystemSampler &sampler = *app.sampler();
        const SystemSnapshot &s = sampler.snapshot();
        expectCard(page, "cpu", MetricTexts::cpu(s, sampler.cpuHistory(), app.profile()));
        expectCard(page, "gpu", MetricTexts::gpu(s, sampler.gpuHistory(), app.hardware()));
        expectCard(page, "memory", MetricTexts::memory(s, sampler.memoryHistory(), app.profile(), app.hardware()));
        // Installed memory is the simulated Mac's, as This Mac says.
        EXPECT_TRUE(page.text("metric-memory", "badge").endsWith(QStringLiteral(" / %1 GB").arg(app.profile().memoryGB)))
            << page.text("metric-memory", "badge").toStdString();
        expectCard(page, "latency", MetricTexts::latency(s, sampler.pingHistory()));
        // The split shows as a leading "P ", as in "P 34% · E 13%"; without it the text gives the
        // load instead.
        EXPECT_EQ(page.text("metric-cpu", "secondary").startsWith("P "), m.split);
        EXPECT_EQ(page.text("metric-gpu", "detail"), HardwareNames::graphics(app.hardware().gpuName));
        // The name must differ from the default one. Otherwise the line above could pass with both
        // sides still on the value from before the hardware was read.
        EXPECT_NE(app.hardware().gpuName, HardwareDetails().gpuName);

        // The Thermals card shows the simulated SMC's readings.
        ASSERT_TRUE(s.sensors.cpuTemp);
        // The ASSERT above leaves this callback when there is no reading, so the optional holds a
        // value here.
        EXPECT_EQ(page.text("cpuTemp", "value"), ReadingTexts::nearest(*s.sensors.cpuTemp));
        EXPECT_EQ(page.text("cpuTemp", "unit"), "°C");
        // Fans and power are optional on a Mac: each block is visible exactly when the snapshot
        // has something for it.
        EXPECT_EQ(page.item("fans")->isVisible(), !s.sensors.fans.isEmpty());
        EXPECT_EQ(page.item("power")->isVisible(), s.sensors.systemWatts.has_value());
        EXPECT_EQ(page.text("sensorsCard", "throttling"), "No throttling");
    });

    // The summary cards: the health report's counts, this Mac's hardware, the tweaks.
    const HealthReport &report = app.health();
    EXPECT_EQ(int(report.problems().size()), m.warnings);
    EXPECT_EQ(page.text("healthCard", "summary"), HealthScoreTexts::summaryOf(report));
    EXPECT_EQ(page.text("healthCard", "attention"), HealthScoreTexts::attentionOf(report));
    EXPECT_EQ(page.text("healthCard", "verdict"), report.verdict());
    EXPECT_EQ(page.text("processor", "value"), HardwareNames::processor(app.profile().cpu));
    EXPECT_EQ(page.text("system", "value"), app.profile().osVersion);
    EXPECT_TRUE(page.text("system", "sub").endsWith(app.profile().model));
    EXPECT_EQ(page.text("optimizationCard", "version"), "ZORVEK V" + app.version());
    EXPECT_EQ(page.text("uptimePill", "uptime"), UptimeText::of(app.sampler()->snapshot().uptime));

    // 1149 points: two by two, and the summary cards in two columns.
    const auto compact = [&] {
        // Compact means CPU and GPU share a row with memory under CPU, while health and This Mac
        // share a row with optimization under health.
        return page.at("metric-cpu").y() == page.at("metric-gpu").y()
            && page.at("metric-memory").y() > page.at("metric-cpu").y()
            && page.at("metric-memory").x() == page.at("metric-cpu").x()
            && page.at("healthCard").y() == page.at("thisMacCard").y()
            && page.at("optimizationCard").y() > page.at("healthCard").y()
            && page.at("optimizationCard").x() == page.at("healthCard").x();
    };
    // Wide means one y for the four metric cards and one y for the three summary cards. The x
    // comparison shows that they lie beside each other, not on top of each other.
    const auto wide = [&] {
        const qreal y = page.at("metric-cpu").y();
        const qreal top = page.at("healthCard").y();
        return page.at("metric-gpu").y() == y && page.at("metric-memory").y() == y && page.at("metric-latency").y() == y
            && page.at("thisMacCard").y() == top && page.at("optimizationCard").y() == top
            && page.at("metric-latency").x() > page.at("metric-memory").x();
    };
    // Waits, because the layout can settle after the scene is created; `wide` can then be ruled
    // out at once.
    EXPECT_TRUE(StoreWorld::waitFor(compact));
    EXPECT_FALSE(wide());
    EXPECT_NEAR(page.item("metric-cpu")->height(), 196, 0.5);
    // The cards of one row share one height, the tallest card's.
    const auto height = [&](const char *card) { return page.item(card)->height(); };
    // Takes implicit heights, what each card asks for, because the real heights are already
    // stretched to match. Cards asking for 180 and 210 must both end up 210 high.
    const auto tallest = [&](std::initializer_list<const char *> cards) {
        qreal most = 0;
        for (const char *c : cards)
            most = std::max(most, page.item(c)->implicitHeight());
        return most;
    };
    EXPECT_EQ(height("healthCard"), height("thisMacCard"));
    EXPECT_EQ(height("healthCard"), tallest({"healthCard", "thisMacCard"}));

    // Widened to 1150 the same cards go into one row each, with the values they had.
    QQuickItem *cpuCard = page.item("metric-cpu");
    const QString value = page.text("metric-memory", "badge");
    // The page item itself is widened by a single unit, which is enough to cross the threshold.
    page.scene->root()->setWidth(1150);
    EXPECT_TRUE(StoreWorld::waitFor(wide));
    // The same pointer as before: the card was moved, not destroyed and created again.
    EXPECT_EQ(page.item("metric-cpu"), cpuCard);
    EXPECT_EQ(page.text("metric-memory", "badge"), value);
    EXPECT_NEAR(page.item("metric-cpu")->width(), page.item("metric-latency")->width(), 0.5);
    // Now three cards share a row, so the tallest of three sets the height, and that may take
    // another layout pass.
    EXPECT_TRUE(StoreWorld::waitFor([&] {
        return height("healthCard") == height("thisMacCard") && height("thisMacCard") == height("optimizationCard");
    })) << height("healthCard") << " " << height("thisMacCard") << " " << height("optimizationCard");
    EXPECT_EQ(height("healthCard"), tallest({"healthCard", "thisMacCard", "optimizationCard"}));

    // Back across the threshold, so the change is shown to work in both directions.
    page.scene->root()->setWidth(1149);
    EXPECT_TRUE(StoreWorld::waitFor(compact));
}

INSTANTIATE_TEST_SUITE_P(Macs, MonitorOnEachMac,
                         ::testing::Values(Machine{"laptop", true, 0}, Machine{"intel-desktop", false, 0},
                                           Machine{"silicon-desktop", true, 3}, Machine{"intel-laptop", false, 0}),
                         [](const auto &info) {
                             // gtest allows letters, digits and underscores in test names, so the
                             // hyphen goes: "intel-desktop" becomes "inteldesktop".
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove('-').toStdString();
                         });

TEST(MonitorPage, SensorsThatCannotBeRead)
{
    // Takes away the simulated SMC's data and makes the sensors report that they are not open. The
    // second part decides the note: a closed SMC gives "doesn't expose its sensors", an open one
    // without fans gives "No fans reported".
    MonitorPage page("laptop", 1150, QByteArray(), [](StoreWorld &w) {
        QFile::remove(w.mac.path("/var/macsim/smc.json"));
        w.services.sensorsOpen = [] { return false; };
    });
    page.nextTick();
    EXPECT_EQ(page.text("cpuTemp", "value"), "\u2014");
    EXPECT_EQ(page.text("cpuTemp", "unit"), "");
    EXPECT_EQ(page.text("gpuTemp", "value"), "\u2014");
    EXPECT_FALSE(page.item("power")->isVisible());
    EXPECT_FALSE(page.item("fans")->isVisible());
    EXPECT_EQ(page.text("sensorsCard", "noFans"), "This Mac doesn't expose its sensors.");
    // Without a temperature the chart is drawn in the muted text colour.
    EXPECT_EQ(page.item("tempChart")->property("color").value<QColor>(), Theme::role(Palette::textMuted));
    EXPECT_EQ(page.text("sensorsCard", "chartLabel"), "Hottest sensor · last 2 minutes");
}

TEST(MonitorPage, FansStandingStillAreLeftOutAndTilesCountByPosition)
{
    MonitorPage page("laptop");
    // Writes a fan speed into the simulated SMC as the raw bytes of a 32-bit float in hex. On a
    // little-endian machine 20 rpm, 0x41A00000, becomes "0000a041".
    const auto fan = [&](const char *key, float rpm) {
        page.world.mac.updateState("smc", [&](QJsonObject &s) {
            QJsonObject keys = s["keys"].toObject();
            QByteArray bytes(4, '\0');
            std::memcpy(bytes.data(), &rpm, 4);
            keys[key] = QJsonObject{{"type", "flt "}, {"bytes", QString::fromLatin1(bytes.toHex())}};
            // toObject() returned a copy, so without storing it back the new key would be lost.
            s["keys"] = keys;
        });
    };
    // Fan 0 stands still and is left out, so the second fan takes the first tile: it is named "Fan
    // 1" and its 1834.9 rpm is cut to 1834.
    fan("F0Ac", 0);
    fan("F1Ac", 1834.9f);
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().sampler()->snapshot().sensors.fans.size() == 1; }));
    // The wait above looked at the sampler, not at the page, so the page's queued updates get a
    // chance to run before its texts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.text("fan-0", "name"), "Fan 1");
    EXPECT_EQ(page.text("fan-0", "speed"), "1834 rpm");
    EXPECT_EQ(page.item("fan-1"), nullptr);

    // No fan in the plausible range: the open SMC says none are reported.
    fan("F1Ac", 20);
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().sampler()->snapshot().sensors.fans.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.item("fans")->isVisible());
    EXPECT_EQ(page.text("sensorsCard", "noFans"), "No fans reported (fanless Mac or not exposed).");
}

namespace {

// Recommended tweaks whose apply takes a moment, so the batch can be watched.
const QByteArray kSlowCatalog = R"([
  {id: 'one', name: 'One', description: 'd', category: 'Gaming', recommended: true,
   actions: [{type: 'shell', apply: 'sleep 1; touch "$HOME/.one"', check: 'test -f "$HOME/.one"'}]},
  {id: 'two', name: 'Two', description: 'd', category: 'Gaming', recommended: true,
   actions: [{type: 'shell', apply: 'sleep 1; touch "$HOME/.two"', check: 'test -f "$HOME/.two"'}]},
  {id: 'risky', name: 'Risky', description: 'd', category: 'Power', risk: 'high', recommended: true,
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'hibernate', value: false}]},
  {id: 'plain', name: 'Plain', description: 'd', category: 'Input',
   actions: [{type: 'defaults', domain: 'NSGlobalDomain', key: 'KeyRepeat', value: 2}]},
])";

// A button without a spinner counts as not spinning.
bool spinning(const MonitorPage &page)
{
    QQuickItem *spinner = page.item("applyRecommended", "spinner");
    return spinner && spinner->isVisible();
}

} // namespace

TEST(MonitorPage, ApplyRecommendedIsBusyThenDisabledWhenNothingIsLeft)
{
    MonitorPage page("laptop", 1150, kSlowCatalog);
    QQuickItem *apply = page.item("applyRecommended");
    ASSERT_NE(apply, nullptr);
    // Three tweaks are recommended but the button counts two: the high-risk one is not part of the
    // batch.
    EXPECT_EQ(apply->property("text").toString(), "Apply Recommended (2 tweaks)");
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_FALSE(spinning(page));
    EXPECT_EQ(page.text("tileRecommended", "big"), "0");
    // The tile does count the risky tweak, so its total is 3 while the button says 2.
    EXPECT_EQ(page.text("tileRecommended", "small"), "/3");
    EXPECT_EQ(page.text("optimizationCard", "pending"), "2 recommended tweaks not applied yet");

    page.click("applyRecommended");
    // The one-second sleep in each tweak's apply keeps the batch running long enough for the busy
    // state to be seen.
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().bulkBusy(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(spinning(page));
    EXPECT_FALSE(apply->isEnabled());

    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().appliedCount() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(spinning(page));
    // Still disabled, but for another reason than during the run: nothing is left to apply.
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(apply->property("text").toString(), "Apply Recommended (0 tweaks)");
    EXPECT_EQ(page.text("optimizationCard", "applied"), "2 of 4 tweaks applied");
    // 2 applied of the catalog's 4, the tweak that is not recommended included.
    EXPECT_EQ(page.text("optimizationCard", "share"), "50.0%");
    EXPECT_EQ(page.text("tileRecommended", "big"), "2");
    // The batch left the high-risk tweak alone.
    EXPECT_EQ(page.world.item("risky").applied, false);
}

TEST(MonitorPage, OneOpenTweakKeepsTheButtonEnabledWhileItRuns)
{
    MonitorPage page("laptop", 1150, kSlowCatalog);
    // Applies one of the two beforehand, so a single tweak is left for the button.
    page.world.run({"one"}, true);
    QQuickItem *apply = page.item("applyRecommended");
    EXPECT_TRUE(StoreWorld::waitFor([&] { return apply->property("text").toString() == "Apply Recommended (1 tweak)"; }));
    page.click("applyRecommended");
    // A lone tweak runs as an ordinary one: it is listed in busy() while bulkBusy() stays false,
    // so there is no spinner and the button stays enabled.
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().busy().contains("two"); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.app().bulkBusy());
    EXPECT_FALSE(spinning(page));
    EXPECT_TRUE(apply->isEnabled());
    // Lets the running shell action finish before the page and its world are torn down.
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().appliedCount() == 2; }));
}

TEST(MonitorPage, LowPowerModeShowsTheStoresLastReading)
{
    MonitorPage page("laptop");
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.text("lowPowerMode", "value") == "Off"; }));
    // Changes the setting on the simulated Mac directly, without telling the store.
    page.world.mac.tool("pmset", {"-a", "lowpowermode", "1"}, true);
    // The card reads nothing itself: the value changes with the store's next read.
    QmlScene::wait(200);
    EXPECT_EQ(page.text("lowPowerMode", "value"), "Off");
    // A health run makes the store read the setting again, and the card follows.
    page.app().runHealth();
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.text("lowPowerMode", "value") == "On"; }));
}

TEST(MonitorPage, DesktopHasNoLowPowerModeAndHealthLinkOpensTheHealthPage)
{
    // Built without realReadings, and the first texts are read with no wait, so the page is seen
    // before any report.
    MonitorPage page("intel-desktop");
    EXPECT_EQ(page.text("lowPowerMode", "value"), "Not on this Mac");
    // Nothing checked yet: the card says the checks are running.
    EXPECT_EQ(page.text("healthCard", "verdict"), "Checking");
    EXPECT_EQ(page.text("healthCard", "summary"), "Running checks…");
    EXPECT_EQ(page.text("healthCard", "attention"), "The checks are still running");
    // The score's note shows while the pointer is over its sign (once the page has
    // risen into place).
    QmlScene::wait(800);
    QQuickItem *info = page.item("scoreInfo");
    // Looked up through the scene as a plain QObject and observed by its `visible` property,
    // unlike the sign, which is found in the visual tree.
    QObject *tip = page.scene->find("scoreInfoTip");
    ASSERT_TRUE(info && tip);
    // Computed after the pause above; taken earlier, it would point to where the sign was while
    // the page was still moving.
    const QPoint sign = info->mapToScene(QPointF(info->width() / 2, info->height() / 2)).toPoint();
    QTest::mouseMove(&page.scene->window(), sign);
    EXPECT_TRUE(StoreWorld::waitFor([&] { return tip->property("visible").toBool(); }));
    // 60 units further down is off the sign, which must hide the note again.
    QTest::mouseMove(&page.scene->window(), sign + QPoint(0, 60));
    EXPECT_TRUE(StoreWorld::waitFor([&] { return !tip->property("visible").toBool(); }));
    page.click("openHealth");
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().page() == Page(Page::health); }));
    // The scene holds this page alone, so changing the app's current page does not take it away
    // and its next link can still be clicked.
    page.click("openTweaks");
    EXPECT_TRUE(StoreWorld::waitFor([&] { return page.app().page() == Page::tweaksPage("All"); }));
}
