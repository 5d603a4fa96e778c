// The controller tester's model driven by SDL's virtual controllers in this
// process, the battery texts, and batteries read from a sysfs tree.
#include "ControllerChips.h"
#include "ControllerModel.h"
#include "VirtualPad.h"

#include "Platform/GameControllers.h"
#include "Platform/PowerSupply.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ControllerModelTest : public ::testing::Test
{
protected:
    // SDL's events, then what the model queued for itself.
    void settle()
    {
        // Events are pumped first because they are what makes the model queue work. The second
        // round handles whatever that work set going, so a case sees the final state.
        for (int round = 0; round < 2; ++round) {
            model->source().pump();
            QCoreApplication::processEvents();
        }
    }
    QStringList names() const
    {
        QStringList list;
        for (const ControllerPad &p : model->pads())
            list << p.name;
        return list;
    }

    // The application keeps a reference to argc and uses argv for as long as it lives, so these
    // are members declared before it. They must stay above it.
    int argc = 1;
    // Six characters hold "model" and its terminating zero. The array is writable because argv
    // takes non-const pointers.
    char name[6] = "model";
    char *argv[1] = {name};
    QCoreApplication app{argc, argv};
    // Declared last, the model is built after the application and destroyed before it, so it
    // always has an application around it.
    std::unique_ptr<ControllerModel> model = std::make_unique<ControllerModel>();
};

// Builds a state in which both stick buttons exist but are up, then applies one change. The
// buttons are optional values, so a case for a pad without them has to reset them itself.
GamepadState only(void (*set)(GamepadState &))
{
    GamepadState s;
    s.leftThumbstickButton = false;
    s.rightThumbstickButton = false;
    set(s);
    return s;
}

} // namespace

TEST(ControllerInputs, EachElementHoldsItsOwnNameInGridOrder)
{
    struct Case
    {
        void (*set)(GamepadState &);
        QStringList held;
    };
    // A trigger counts when above 0.1: 0.1f is not held and 0.11f is. A stick counts when the
    // absolute values of both axes add up to more than 0.25: 0.2 and 0.1 give 0.3, -0.15 and 0.15
    // give 0.3 as well, but 0.25 alone is not enough. The float 0.1f is slightly larger than the
    // double 0.1, so a comparison in double would wrongly count the first trigger case.
    const QList<Case> cases{
        {[](GamepadState &) {}, {}},
        {[](GamepadState &s) { s.buttonA = true; }, {"A"}},
        {[](GamepadState &s) { s.buttonB = true; }, {"B"}},
        {[](GamepadState &s) { s.buttonX = true; }, {"X"}},
        {[](GamepadState &s) { s.buttonY = true; }, {"Y"}},
        {[](GamepadState &s) { s.leftShoulder = true; }, {"LB"}},
        {[](GamepadState &s) { s.rightShoulder = true; }, {"RB"}},
        {[](GamepadState &s) { s.leftTrigger = 0.1f; }, {}},
        {[](GamepadState &s) { s.leftTrigger = 0.11f; }, {"LT"}},
        {[](GamepadState &s) { s.rightTrigger = 1.0f; }, {"RT"}},
        {[](GamepadState &s) { s.dpadUp = true; }, {"↑"}},
        {[](GamepadState &s) { s.dpadDown = true; }, {"↓"}},
        {[](GamepadState &s) { s.dpadLeft = true; }, {"←"}},
        {[](GamepadState &s) { s.dpadRight = true; }, {"→"}},
        {[](GamepadState &s) { s.leftThumbstickButton = true; }, {"L3"}},
        {[](GamepadState &s) { s.rightThumbstickButton = true; }, {"R3"}},
        {[](GamepadState &s) { s.leftThumbstickButton.reset(), s.rightThumbstickButton.reset(); }, {}},
        {[](GamepadState &s) { s.leftThumbstick = {0.2f, 0.1f}; }, {"L stick"}},
        {[](GamepadState &s) { s.leftThumbstick = {0.25f, 0}; }, {}},
        {[](GamepadState &s) { s.rightThumbstick = {0, -0.3f}; }, {"R stick"}},
        {[](GamepadState &s) { s.rightThumbstick = {-0.15f, 0.15f}; }, {"R stick"}},
        {[](GamepadState &s) { s.buttonMenu = true; }, {"Menu"}},
        {[](GamepadState &s) { s.buttonMenu = s.buttonA = true, s.rightTrigger = 0.5f; }, {"A", "RT", "Menu"}},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ControllerModel::held(only(cases[i].set)), cases[i].held);
    }
    // The grid has 17 names: four face buttons, two shoulders, two triggers, four directions, two
    // stick buttons, two sticks and Menu. A new element needs a case above as well as a new number
    // here.
    EXPECT_EQ(ControllerModel::buttons().size(), 17);
}

TEST(ControllerInputs, BatteryTextKeepsTheWholePercentOfTheStoredLevel)
{
    struct Case
    {
        float level;
        bool charging;
        QString text;
        bool low;
    };
    // Low means below 20 percent, charging or not: 0.19 is low and 0.2 is not. Percentages are
    // cut, not rounded up, so 0.999 reads 99%. A level of -1 counts as unknown and gives neither
    // text nor warning.
    const QList<Case> cases{
        {0.19f, false, "19%", true},   {0.2f, false, "20%", false}, {0.85f, true, "85% · charging", false},
        {0.999f, false, "99%", false}, {1.0f, false, "100%", false}, {0.0f, true, "0% · charging", true},
        {-1.0f, false, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        const ControllerPad pad{1, "Pad", c.level, c.charging};
        EXPECT_EQ(pad.batteryText(), c.text);
        EXPECT_EQ(pad.batteryLow(), c.low);
    }
    // Every level a controller reports in whole percent reads back as that percent.
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_EQ(ControllerPad::wholePercent(float(percent) / 100.0f), percent) << percent;
    // A pad without any battery reading behaves like one with an unknown level: an empty text, and
    // never low.
    const ControllerPad none{1, "Pad", std::nullopt, false};
    EXPECT_EQ(none.batteryText(), "");
    EXPECT_FALSE(none.batteryLow());
}

TEST(ControllerInputs, BatteryComesFromTheDevicesPowerSupplyEntry)
{
    // A temporary folder stands in for the root of sysfs, so the lookup runs without real
    // hardware.
    QTemporaryDir sys;
    const auto entry = [&](const QString &folder, const QString &capacity, const QString &status) {
        // A fatal assertion returns from the lambda it stands in, not from the case, and needs
        // that lambda to return nothing.
        ASSERT_TRUE(QDir().mkpath(sys.path() + folder));
        const auto write = [&](const QString &name, const QString &text) {
            // A null text means the file is not created at all, which is how the entry without a
            // capacity is made.
            if (text.isNull())
                return;
            QFile f(sys.path() + folder + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The values end in a newline as they do in sysfs, so the reader has to cope with it
            // before it converts the number.
            f.write(text.toUtf8() + "\n");
        };
        write("capacity", capacity);
        write("status", status);
    };
    // An input event node reaches its supply through two "device" steps and a hidraw node through
    // one. The entry names differ on purpose: any name inside power_supply has to be found.
    entry("/class/input/event7/device/device/power_supply/ps-controller-battery-aa", "19", "Charging");
    entry("/class/hidraw/hidraw2/device/power_supply/xpad-battery", "100", "Full");
    entry("/class/input/event8/device/device/power_supply/level-only", QString(), "Discharging");
    // A capacity of 250 lies outside 0 to 100, so the expected result is no battery at all, not a
    // level of 2.5.
    entry("/class/input/event9/device/device/power_supply/odd", "250", "Discharging");

    struct Case
    {
        QString device;
        std::optional<float> level;
        GameController::BatteryState state = GameController::BatteryState::Unknown;
    };
    // The last cases have no usable entry: a device without a folder, a name that would climb out
    // of the class folder, and an empty path. All of them must give no battery.
    const QList<Case> cases{
        {"/dev/input/event7", 0.19f, GameController::BatteryState::Charging},
        {"/dev/hidraw2", 1.0f, GameController::BatteryState::Full},
        {"/dev/input/event8", std::nullopt},
        {"/dev/input/event9", std::nullopt},
        {"/dev/input/event3", std::nullopt},
        {"/dev/input/..", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        const auto battery = PowerSupply::ofDevice(c.device, sys.path());
        // Presence is compared first and fatally, because the expected level is dereferenced as
        // soon as a battery was found.
        ASSERT_EQ(battery.has_value(), c.level.has_value());
        if (battery) {
            EXPECT_EQ(battery->level, *c.level);
            EXPECT_EQ(battery->state, c.state);
        }
    }
}

TEST_F(ControllerModelTest, ListsPadsAndPlainJoysticksInConnectionOrder)
{
    EXPECT_TRUE(model->pads().isEmpty());
    // The spies start before the first reload, so even a signal sent directly from inside that
    // call is counted.
    QSignalSpy padsChanged(model.get(), &ControllerModel::padsChanged);
    QSignalSpy pressedChanged(model.get(), &ControllerModel::pressedChanged);
    // Refresh with nothing connected keeps the empty state.
    model->reload();
    settle();
    EXPECT_EQ(padsChanged.count() + pressedChanged.count(), 0);

    VirtualPad pad("Test Pad");
    VirtualPad stick("Flight Stick", 0, false);
    VirtualPad unnamed("");
    settle();
    // The order is that of plugging in, not of names. A device with an empty name is listed as
    // "Gamepad".
    EXPECT_EQ(names(), QStringList({"Test Pad", "Flight Stick", "Gamepad"}));
    EXPECT_EQ(model->pads().first().id, pad.id());
    EXPECT_FALSE(model->pads().first().battery) << "a virtual pad has no power-supply entry";
    EXPECT_FALSE(model->pads().first().charging);

    // The plain joystick is listed but reports nothing.
    stick.pressRaw(0);
    settle();
    EXPECT_TRUE(model->pressed().isEmpty());
    EXPECT_FALSE(model->lastInput());

    // Refresh with nothing new changes nothing.
    const int before = int(padsChanged.count());
    model->reload();
    // Plugging in has already raised the signal, so the count is compared with the one taken
    // before the reload instead of with zero.
    EXPECT_EQ(padsChanged.count(), before);

    // The devices are removed out of order, from the end and the middle, to show that the
    // remaining pad keeps its entry.
    unnamed.unplug();
    stick.unplug();
    settle();
    EXPECT_EQ(names(), QStringList({"Test Pad"}));
    pad.unplug();
    settle();
    EXPECT_TRUE(model->pads().isEmpty());
}

TEST_F(ControllerModelTest, TriggersAndSticksCountPastTheirThresholds)
{
    VirtualPad pad("Test Pad");
    settle();
    struct Case
    {
        SDL_GameControllerAxis axis;
        // Sticks rest at 0 and a quarter of their range is about 8192, so 8191 falls just short
        // and 8193 passes. Triggers rest at the axis minimum, which is why their values near the
        // threshold are negative.
        Sint16 raw;
        QStringList held;
    };
    // SDL gives a trigger raw -26214 as 3276 (0.09998) and -26213 as 3277 (0.10001).
    const QList<Case> cases{
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -26214, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -26213, {"LT"}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -26213, {"RT"}},
        {SDL_CONTROLLER_AXIS_LEFTX, 8191, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 8193, {"L stick"}},
        {SDL_CONTROLLER_AXIS_LEFTY, -8193, {"L stick"}},
        {SDL_CONTROLLER_AXIS_RIGHTX, -8193, {"R stick"}},
        {SDL_CONTROLLER_AXIS_RIGHTY, 8193, {"R stick"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 at %2").arg(c.axis).arg(c.raw).toStdString());
        pad.trigger(c.axis, c.raw);
        settle();
        EXPECT_EQ(model->pressed(), c.held);
        const bool trigger = c.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || c.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Each input goes back to its own rest position. A trigger set to 0 would be half pulled
        // and would still count as held in the next case.
        pad.trigger(c.axis, trigger ? SDL_JOYSTICK_AXIS_MIN : 0);
        settle();
        EXPECT_TRUE(model->pressed().isEmpty());
    }
    // Two small pushes on one stick add up: 0.2 + 0.1 > 0.25.
    pad.trigger(SDL_CONTROLLER_AXIS_LEFTX, 6554);
    // These are about 0.2 and 0.1 of the full range. Neither passes 0.25 by itself, so the result
    // depends on the sum.
    pad.trigger(SDL_CONTROLLER_AXIS_LEFTY, 3277);
    settle();
    EXPECT_EQ(model->pressed(), QStringList({"L stick"}));
}

TEST_F(ControllerModelTest, ReleaseEmptiesPressedAndKeepsTheLastInput)
{
    ControllerChips chips;
    chips.setModel(model.get());
    // The spy is in place before the pad is connected, so the count below also shows that
    // connecting an idle pad changes no chip.
    QSignalSpy chipChanges(&chips, &ControllerChips::dataChanged);
    VirtualPad pad("Test Pad");
    settle();
    pad.press(SDL_CONTROLLER_BUTTON_A);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    pad.press(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    pad.press(SDL_CONTROLLER_BUTTON_START);
    settle();
    EXPECT_EQ(model->pressed(), QStringList({"A", "RT", "L3", "Menu"}));
    EXPECT_EQ(model->lastInput(), "A");
    // Only the four chips that lit changed.
    EXPECT_EQ(chipChanges.count(), 4);
    // The lit chips are collected by row, so comparing them with pressed() checks their order as
    // well as their names.
    QStringList lit;
    for (int row = 0; row < chips.rowCount(); ++row)
        if (chips.data(chips.index(row), ControllerChips::LitRole).toBool())
            lit << chips.data(chips.index(row), ControllerChips::NameRole).toString();
    EXPECT_EQ(lit, model->pressed());

    pad.press(SDL_CONTROLLER_BUTTON_A, false);
    pad.press(SDL_CONTROLLER_BUTTON_LEFTSTICK, false);
    pad.press(SDL_CONTROLLER_BUTTON_START, false);
    // Releasing a trigger means sending it back to the minimum, since it has no separate "up"
    // event like a button.
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    settle();
    EXPECT_TRUE(model->pressed().isEmpty());
    // A report with nothing held does not count as an input, so the name of the last real one
    // stays.
    EXPECT_EQ(model->lastInput(), "A");
}

TEST_F(ControllerModelTest, PadWithoutStickButtonsReportsNoL3OrR3)
{
    VirtualPad pad("Small Pad", VirtualPad::noStickButtons);
    std::optional<GamepadState> last;
    // The raw state is watched at the source, because pressed() leaves out a missing button and an
    // idle one alike and could not tell them apart.
    QObject::connect(&model->source(), &GameControllers::gamepadChanged,
                     [&](quint64, const GamepadState &state) { last = state; });
    settle();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    settle();
    ASSERT_TRUE(last);
    // This tests whether the optional holds a value, not what the value is. A button that exists
    // but is up would read false too once unwrapped, so the difference matters to the page.
    EXPECT_FALSE(last->leftThumbstickButton);
    EXPECT_FALSE(last->rightThumbstickButton);
    // The direction was pressed first but comes second: names follow the grid, not the order of
    // pressing.
    EXPECT_EQ(model->pressed(), QStringList({"RB", "←"}));
}

TEST_F(ControllerModelTest, UnpluggingAPadWithAButtonHeldLetsGoOfIt)
{
    VirtualPad first("First Pad");
    VirtualPad second("Second Pad");
    settle();
    first.press(SDL_CONTROLLER_BUTTON_Y);
    settle();
    EXPECT_EQ(model->pressed(), QStringList({"Y"}));

    // Another pad's showing report stays when a pad that shows nothing goes.
    second.press(SDL_CONTROLLER_BUTTON_B);
    settle();
    // The first pad goes while its Y is still down. Its removal must neither bring Y back nor
    // clear the B shown for the second pad.
    first.unplug();
    settle();
    EXPECT_EQ(model->pressed(), QStringList({"B"}));

    // This pad is the one being shown and no release is sent for B, so the model has to empty the
    // held list because of the removal itself.
    second.unplug();
    settle();
    EXPECT_TRUE(model->pads().isEmpty());
    EXPECT_TRUE(model->pressed().isEmpty());
    EXPECT_EQ(model->lastInput(), "B");
}
