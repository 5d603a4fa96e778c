// The Mac-health page drawn over a store on each simulated Mac, with the health
// check and the hardware read of the real program, and a virtual game pad.
#include "ControllerModel.h"
#include "QmlScene.h"
#include "ShellScene.h"
#include "Theme.h"
#include "StoreWorld.h"
#include "VirtualPad.h"

#include "Platform/GameControllers.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The first item of that name in the visual tree below `from`, delegates included.
QQuickItem *below(QQuickItem *from, const QString &name)
{
    // Goes depth first: a child is tested, then all that lies below it, before the next sibling.
    // It walks childItems because a delegate's QObject parent need not be the item it is drawn in.
    // `from` must not be null.
    for (QQuickItem *child : from->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = below(child, name))
            return found;
    }
    return nullptr;
}

// The page alone in a window tall enough for every row.
class HealthScene
{
public:
    // Prepares the services, waits for the first report and only then loads the page, so a test
    // starts with its rows filled in.
    explicit HealthScene(const QString &machine)
        : world(QByteArray(), machine)
    {
        const AppModel::Services system = AppModel::Services::system();
        world.services.readHardware = system.readHardware;
        // `run` is captured by value because `system` is gone once the constructor returns. The
        // wrapper also holds `this` to count the runs, so a HealthScene must stay where it was
        // built.
        world.services.runHealth = [this, run = system.runHealth](const SystemProfile &p, const HardwareDetails &h, double used) {
            ++runs;
            return run(p, h, used);
        };
        AppModel &app = world.store();
        EXPECT_TRUE(StoreWorld::waitFor([&] { return !app.health().items.isEmpty(); }));
        scene = std::make_unique<QmlScene>("HealthView { width: 1100; height: 2600 }", QVariantMap{{"app", QVariant::fromValue(&app)}}, QSize(1100, 2600));
        // EXPECT can't stop a constructor, so a page that fails to load is reported here and the
        // test goes on.
        EXPECT_TRUE(scene->error().isEmpty()) << scene->error().toStdString();
        QmlScene::wait(50);
    }

    QQuickItem *item(const QString &name) const { return below(scene->root(), name); }
    QString text(const QString &name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    // The row's tag and, when it shows one, its fix line.
    QString row(const QString &id) const
    {
        // A row that isn't on the page gives "missing", which lets the expected tables state that
        // a machine must not have a check.
        QQuickItem *r = item("check-" + id);
        if (!r)
            return "missing";
        // The rows share the names "tag", "detail" and "fix", so the search has to start at this
        // row and not at the page.
        const auto child = [&](const char *name) { return below(r, name); };
        QString line = child("tag")->property("text").toString() + " | " + child("detail")->property("text").toString();
        if (child("fix")->isVisible())
            line += " | " + child("fix")->property("text").toString();
        return line;
    }

    StoreWorld world;
    std::atomic<int> runs{0};
    // Declared last, so it is destroyed first: the page goes away before the world whose store it
    // is bound to.
    std::unique_ptr<QmlScene> scene;
};

const QString diskFix = "<font color=\"#f5b83d\"><b>Fix: </b></font>Empty the Trash and remove large downloads; macOS needs free space for swap and updates.";

} // namespace

struct MachineCase
{
    QString machine;
    QString headline;
    QString score;
    QString verdict;
    QMap<QString, QString> rows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MachineCase. Failures then name the machine and don't dump the struct's bytes.
void PrintTo(const MachineCase &c, std::ostream *os)
{
    *os << c.machine.toStdString();
}

class HealthMachines : public ::testing::TestWithParam<MachineCase>
{
};

TEST_P(HealthMachines, ShowTheirOwnChecks)
{
    const MachineCase &c = GetParam();
    HealthScene s(c.machine);
    EXPECT_EQ(s.text("headline"), c.headline);
    // Polled, not read once, so a number that reaches its value a little late still passes.
    EXPECT_TRUE(StoreWorld::waitFor([&] { return s.text("scoreNumber") == c.score; })) << s.text("scoreNumber").toStdString();
    EXPECT_EQ(s.text("verdict"), c.verdict);
    for (auto r = c.rows.begin(); r != c.rows.end(); ++r)
        EXPECT_EQ(s.row(r.key()), r.value()) << r.key().toStdString();
}

// The tables list only the rows that matter for a machine; others go unchecked. A check that
// doesn't apply can be "Not measured", as lowpower is on the desktops, or have no row at all, as
// battery there. The last argument names the tests: GoogleTest doesn't accept a dash in a name, so
// "silicon-desktop" becomes "silicondesktop".
INSTANTIATE_TEST_SUITE_P(
    HealthScene, HealthMachines,
    ::testing::Values(
        MachineCase{"laptop", "Everything checks out", "100", "Healthy",
                    {{"smart", "Passed | Verified"}, {"battery", "Passed | 95% of original capacity · 143 cycles · Normal"},
                     {"lowpower", "Passed | Off"}, {"rosetta", "Passed | Installed"}}},
        MachineCase{"silicon-desktop", "3 things to look at", "85", "Good",
                    {{"disk", "Look at | 48 GB free (10%) | " + diskFix},
                     {"rosetta", "Look at | Not installed | <font color=\"#f5b83d\"><b>Fix: </b></font>Install it if you play "
                                 "through CrossOver, Whisky or Steam: softwareupdate --install-rosetta --agree-to-license"},
                     {"lowpower", "Not measured | Not on this Mac"},
                     {"battery", "missing"}}},
        MachineCase{"intel-desktop", "Everything checks out", "100", "Healthy",
                    {{"lowpower", "Not measured | Not on this Mac"}, {"rosetta", "missing"}, {"battery", "missing"}}}),
    [](const ::testing::TestParamInfo<MachineCase> &info) { return QString(info.param.machine).remove('-').toStdString(); });

TEST(HealthScene, DisplayWarningNamesItsBestRate)
{
    HealthScene s("silicon-desktop");
    const QList<HealthItem> &items = s.world.build().health().items;
    QStringList warned;
    for (const HealthItem &i : items)
        if (i.id.startsWith("display-") && i.status == HealthItem::Status::Warn)
            warned << s.row(i.id);
    // Must be an ASSERT, because first() below needs a list that isn't empty.
    ASSERT_EQ(warned.size(), 1);
    EXPECT_EQ(warned.first(), "Look at | 60 Hz in use, supports 144 Hz at 2560×1440 | <font color=\"#f5b83d\"><b>Fix: </b></font>"
                              "Set it to 144 Hz: System Settings › Displays › Refresh rate (with a DisplayPort or HDMI 2.1 cable for high refresh).");
}

TEST(HealthScene, CheckAgainRunsTheChecksAndShowsTheNewReport)
{
    HealthScene s("laptop");
    // Read after the constructor's wait, so it includes the run that filled the page, and the
    // click has to add exactly one.
    const int before = s.runs;
    s.world.mac.updateState("diskutil", [](QJsonObject &d) {
        // QJsonObject::value returns a copy, so a change deep inside has to be written back level
        // by level: disk0 into disks, then disks into d. Without either step the simulated disk
        // would stay as it was.
        QJsonObject disks = d.value("disks").toObject();
        QJsonObject disk0 = disks.value("disk0").toObject();
        disk0["smartStatus"] = "Failing";
        disks["disk0"] = disk0;
        d["disks"] = disks;
    });
    s.scene->click("checkAgain");
    // The laptop's "smart" row starts as Passed, so a tag of Problem can only come from the new
    // report.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return s.row("smart").startsWith("Problem"); })) << s.row("smart").toStdString();
    EXPECT_EQ(s.runs, before + 1);
    // A problem's fix label is #ff5c6c, where a warning's is #f5b83d.
    EXPECT_EQ(s.row("smart"), "Problem | Failing | <font color=\"#ff5c6c\"><b>Fix: </b></font>Back up now and check the drive in Disk Utility.");
    EXPECT_EQ(s.text("headline"), "1 thing to look at");
    EXPECT_EQ(s.text("summary"),
              "10 of 11 checks passed. Warnings count half; checks that can't be measured on this Mac are left out of the score.");
}

TEST(HealthScene, PageIsRoutedAsHealth)
{
    ShellScene s;
    ASSERT_TRUE(s.open("health"));
    EXPECT_NE(s.item("page-health/checkAgain"), nullptr);
    EXPECT_NE(s.item("page-health/controllersCard"), nullptr);
    // This store's check reports nothing: the page says the checks are running.
    EXPECT_EQ(s.item("page-health/headline")->property("text").toString(), "The checks are still running");
    EXPECT_EQ(s.item("page-health/verdict")->property("text").toString(), "Checking");
    EXPECT_EQ(s.item("page-health/scoreNumber")->property("text").toString(), "0");
}

TEST(HealthScene, ChipsLightWhileAVirtualPadHoldsThem)
{
    HealthScene s("laptop");
    ControllerModel &controllers = *s.world.build().controllers();
    // Lets a pad change travel through to the page. pump() runs before processEvents(), and the
    // second round picks up what the first left queued. The 150 ms then give the page time to
    // redraw before a colour is read.
    const auto settle = [&] {
        for (int round = 0; round < 2; ++round) {
            controllers.source().pump();
            QCoreApplication::processEvents();
        }
        QmlScene::wait(150);
    };
    // A hidden or absent chip counts as dark. The colour must equal the accent exactly, so a chip
    // still partway between two colours is dark too.
    const auto lit = [&](const QString &name) {
        QQuickItem *chip = s.item("chip-" + name);
        return chip && chip->isVisible() && below(chip, "face")->property("color").value<QColor>() == Theme::role(Palette::accent);
    };
    EXPECT_TRUE(s.item("noController")->isVisible());
    EXPECT_FALSE(s.item("chips")->isVisible());

    VirtualPad pad("Arcade Pad");
    settle();
    EXPECT_FALSE(s.item("noController")->isVisible());
    ASSERT_TRUE(s.item("chips")->isVisible());
    EXPECT_EQ(s.item("chips")->childItems().size(), 18) << "17 chips and the repeater";
    EXPECT_EQ(below(s.item("pad-" + QString::number(pad.id())), "name")->property("text").toString(), "Arcade Pad");
    EXPECT_FALSE(below(s.item("pad-" + QString::number(pad.id())), "battery")->isVisible());

    pad.press(SDL_CONTROLLER_BUTTON_A);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    settle();
    EXPECT_TRUE(lit("A"));
    EXPECT_TRUE(lit("RT"));
    EXPECT_FALSE(lit("B"));
    EXPECT_FALSE(lit("LT"));

    pad.press(SDL_CONTROLLER_BUTTON_A, false);
    // Letting go is the axis's lowest value, not 0, which lies in the middle of its range.
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    settle();
    EXPECT_FALSE(lit("A"));
    EXPECT_FALSE(lit("RT"));

    // Unplugged with a button held, the chip goes dark and the hint comes back.
    pad.press(SDL_CONTROLLER_BUTTON_Y);
    // The press has to reach the page before the pad goes, or there would be no lit chip to clear.
    settle();
    EXPECT_TRUE(lit("Y"));
    pad.unplug();
    settle();
    EXPECT_TRUE(s.item("noController")->isVisible());
    // The test sends no release for Y, so unplugging alone has to empty the pressed set.
    EXPECT_TRUE(controllers.pressed().isEmpty());
}
