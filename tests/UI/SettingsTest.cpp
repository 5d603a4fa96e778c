/*
 * Checks stored settings and the motion decisions built on them. Tests that touch storage first
 * create a SimMac, then change preferences with its defaults tool or through AppSettings, and read
 * them back through static calls that take no Mac as an argument. Motion::on() joins two domains,
 * the program's own animations setting and the system's Reduce Motion, while Motion::decide()
 * takes both values as arguments and so needs no Mac. The easing curves are sampled directly.
 */
#include "AppSettings.h"
#include "Motion.h"

#include "support/SimMac.h"

#include <gtest/gtest.h>

namespace {

// Stores a value with the simulated Mac's own `defaults` tool; a null type removes it.
void store(const SimMac &mac, const char *domain, const char *key, const char *type, const char *value)
{
    // The result is not checked, because deleting a key that was never stored fails, and the first
    // row of each table does just that.
    if (!type) {
        mac.tool("defaults", {"delete", domain, key});
        return;
    }
    // A failed ASSERT here returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(mac.tool("defaults", {"write", domain, key, type, value}).status, 0);
}

// One stored value and the flag it must read as; a null type means the key is absent.
struct Stored {
    const char *type;
    const char *value;
    bool expected;
};

} // namespace

TEST(AppSettings, StartUpFlagsCountOnlyTruthValues)
{
    SimMac mac;
    const Stored cases[] = {
        {nullptr, "", true},       {"-bool", "false", false}, {"-bool", "true", true},
        {"-string", "no", true},   {"-int", "0", true},       {"-string", "false", true},
    };
    // One Mac serves all rows, so each row replaces the value before it. Only a real boolean false
    // turns the flags off: the integer 0 and the string "false" both leave them at true.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "absent") + " " + c.value);
        store(mac, "dev.zorvek.mac", "menuBar", c.type, c.value);
        store(mac, "dev.zorvek.mac", "showSplash", c.type, c.value);
        EXPECT_EQ(AppSettings::menuBar(), c.expected);
        EXPECT_EQ(AppSettings::showSplash(), c.expected);
    }
}

TEST(AppSettings, NoChartsIsAPlainBooleanRead)
{
    SimMac mac;
    const Stored cases[] = {
        {nullptr, "", false},      {"-bool", "true", true},   {"-bool", "false", false},
        {"-string", "YES", true},  {"-string", "no", false},  {"-int", "1", true},
        {"-int", "0", false},      {"-string", " 01", true},  {"-float", "0.5", true},
    };
    // Unlike the start-up flags, this one is false when absent and converts other types: "YES", "
    // 01" and 0.5 count as true, "no" and 0 as false.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "absent") + " " + c.value);
        store(mac, "dev.zorvek.mac", "noCharts", c.type, c.value);
        EXPECT_EQ(AppSettings::noCharts(), c.expected);
    }
}

TEST(AppSettings, WritesAreTypedAndSeenByDefaults)
{
    SimMac mac;
    ASSERT_TRUE(AppSettings::setValue(QStringLiteral("showSplash"), false));
    ASSERT_TRUE(AppSettings::setValue(QStringLiteral("animations"), QStringLiteral("off")));
    EXPECT_EQ(mac.defaultsRead("dev.zorvek.mac", "showSplash"), "0");
    // The "0" read above would look the same for an integer, so the stored type is checked as
    // well.
    EXPECT_EQ(mac.tool("defaults", {"read-type", "dev.zorvek.mac", "showSplash"}).out, "Type is boolean");
    EXPECT_EQ(AppSettings::animations(), "off");
    // A number where text belongs must read as "system", not as "3" or as the earlier "off".
    store(mac, "dev.zorvek.mac", "animations", "-int", "3");
    EXPECT_EQ(AppSettings::animations(), "system");
}

TEST(Motion, OnFollowsTheSettingThenReduceMotion)
{
    // Only the exact strings "on" and "off" override the system. For the rest, including "On" and
    // a boolean true, the result is the opposite of reduceMotion.
    const struct {
        QVariant animations;
        bool reduceMotion;
        bool on;
    } cases[] = {
        {QVariant(), false, true},
        {QVariant(), true, false},
        {QStringLiteral("system"), true, false},
        {QStringLiteral("on"), true, true},
        {QStringLiteral("off"), false, false},
        {QStringLiteral("On"), false, true},
        {QStringLiteral("On"), true, false},
        {QVariant(true), true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Motion::decide(c.animations, c.reduceMotion), c.on)
            << c.animations.toString().toStdString() << " reduce=" << c.reduceMotion;
}

TEST(Motion, ReadsBothStoresAtEveryCall)
{
    SimMac mac;
    EXPECT_TRUE(Motion::on());
    store(mac, "com.apple.universalaccess", "reduceMotion", "-bool", "true");
    EXPECT_FALSE(Motion::on());
    store(mac, "dev.zorvek.mac", "animations", "-string", "on");
    EXPECT_TRUE(Motion::on());
    store(mac, "dev.zorvek.mac", "animations", "-string", "off");
    // Reduce Motion is lifted after "off" is stored, so the last check shows that "off" wins even
    // when the system allows motion.
    store(mac, "com.apple.universalaccess", "reduceMotion", "-bool", "false");
    EXPECT_FALSE(Motion::on());
}

TEST(Motion, CurvesStartAtRestAndEndAtOne)
{
    for (const QEasingCurve &c : {Motion::page(), Motion::rise(), Motion::gauge(), Motion::easeOut(), Motion::toggleSpring()}) {
        EXPECT_NEAR(c.valueForProgress(0), 0, 1e-6);
        EXPECT_NEAR(c.valueForProgress(1), 1, 1e-6);
    }
    // The page curve is an ease-out: well past half way at half time.
    EXPECT_GT(Motion::page().valueForProgress(0.5), 0.85);
    // The switch's spring overshoots a little before it settles.
    qreal peak = 0;
    // Takes 101 samples from 0.00 to 1.00; the divisor is 100.0 because an integer division would
    // give 0 for every step but the last.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, Motion::toggleSpring().valueForProgress(i / 100.0));
    EXPECT_GT(peak, 1.01);
    EXPECT_LT(peak, 1.1);
}
