/*
 * Checks how display and battery readings are derived, with a SimMac standing in for the machine.
 * The display tests set JSON state and compare the whole list that HardwareChecks::displays()
 * returns. The battery tests mostly hand plist bytes straight to batteryFrom(), so each capacity
 * key can be varied alone, and the last test goes through battery(), which runs the simulated
 * ioreg. A SimMac has to exist before displays() or battery() is called, since neither takes a
 * machine as an argument.
 */
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "Platform/Plist.h"
#include "System/HardwareChecks.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// One mode as the simulated state stores it; the same shape serves for "current" and for the
// entries of "modes".
QJsonObject mode(int w, int h, double hz)
{
    return QJsonObject{{"width", w}, {"height", h}, {"hz", hz}};
}

// Builds one display entry. Passing QJsonValue::Null as current keeps the key with a null value,
// which stands for a display that has no current mode.
QJsonObject display(int id, const QJsonValue &screenName, bool builtIn, const QJsonValue &current,
                    const QJsonArray &modes)
{
    QJsonObject d{{"id", id}, {"name", "Panel"}, {"builtIn", builtIn}, {"current", current}, {"modes", modes}};
    // Undefined leaves the key out altogether, and displays 5 and 6 below rely on that to reach
    // the names given by kind.
    if (!screenName.isUndefined())
        d.insert("screenName", screenName);
    return d;
}

// Wraps the entry in a list because the report is an array of matches. A bare dictionary is
// refused, as the bad inputs of the capacity test show.
QByteArray batteryReport(const QVariantMap &entry)
{
    return Plist::toXml(QVariantList{entry});
}

} // namespace

// The last three values of a DisplayInfo are the current refresh rate, the best one and whether
// the panel is built in. The 2560 x 1440 display runs at 60 Hz but could do 144.
TEST(HardwareChecks, DisplaysOfEachMachine)
{
    SimMac laptop;
    EXPECT_EQ(HardwareChecks::displays(),
              QList<DisplayInfo>({{1, "Built-in Liquid Retina XDR Display", 3024, 1964, 120, 120, true}}));
    // The earlier machine is still alive here, yet the expected list is that of the newest SimMac.
    SimMac studio("silicon-desktop");
    EXPECT_EQ(HardwareChecks::displays(), QList<DisplayInfo>({{2, "Studio Display", 5120, 2880, 60, 60, false},
                                                              {3, "LG ULTRAGEAR", 2560, 1440, 60, 144, false}}));
    SimMac intelLaptop("intel-laptop");
    EXPECT_EQ(HardwareChecks::displays(),
              QList<DisplayInfo>({{1, "Built-in Retina Display", 3072, 1920, 60, 60, true}}));
}

TEST(HardwareChecks, DisplayEdgeCases)
{
    SimMac mac;
    mac.setState("displays", QJsonObject{{"displays", QJsonArray{
        // 0 Hz reported: 60 assumed, and the best never drops below it.
        display(1, "Panel A", true, mode(1920, 1080, 0), {mode(1920, 1080, 0), mode(1280, 720, 120)}),
        // No mode at the current size: every mode counts.
        display(2, "Panel B", false, mode(2560, 1440, 60), {mode(1920, 1080, 75), mode(1280, 720, 50)}),
        // No modes at all.
        display(3, "Panel C", false, mode(800, 600, 50), {}),
        // No current mode: left out.
        display(4, "Panel D", false, QJsonValue::Null, {mode(800, 600, 60)}),
        // No screen shows it: named by kind.
        display(5, QJsonValue::Undefined, true, mode(100, 100, 30), {}),
        display(6, QJsonValue::Undefined, false, mode(100, 100, 30), {}),
        // A second screen claiming display 1 does not rename it.
        display(1, "Second name", true, QJsonValue::Null, {}),
    }}});
    // Panel A's 120 Hz mode has another size, so it does not count and the best stays at the
    // assumed 60. Panel B has no mode of 2560 x 1440, so the larger of 75 and 50 is taken although
    // both belong to other sizes. Panel C falls back to its current 50 Hz for the best.
    const QList<DisplayInfo> list = HardwareChecks::displays();
    EXPECT_EQ(list, QList<DisplayInfo>({{1, "Panel A", 1920, 1080, 60, 60, true},
                                        {2, "Panel B", 2560, 1440, 60, 75, false},
                                        {3, "Panel C", 800, 600, 50, 50, false},
                                        {5, "Built-in display", 100, 100, 30, 30, true},
                                        {6, "Display", 100, 100, 30, 30, false}}));
    // State without a "displays" key has to give an empty list.
    mac.setState("displays", QJsonObject{});
    EXPECT_TRUE(HardwareChecks::displays().isEmpty());
}

// Health is the full charge capacity as a percentage of the design capacity, capped at 100. The
// condition turns at 80: 4000 of 5000 is 80 and still "Normal", while 3990 of 5000 is 79.8 and
// "Service recommended". A missing cycle count reads as 0.
TEST(HardwareChecks, BatteryHealthFromCapacities)
{
    struct Case
    {
        const char *what;
        QVariantMap entry;
        // Empty when the report must yield no battery at all, rather than one with a health of 0.
        std::optional<BatteryInfo> battery;
        // Passed on to batteryFrom(). It decides whether MaxCapacity may serve as the full charge:
        // 2500 of 5000 gives 50 when false, while the "percent only" case gives nothing when true.
        bool appleSilicon = false;
    };
    // qint64 makes the plist hold integers. The type matters, because a capacity written as text
    // is passed over as if it were missing.
    const qint64 design = 5000;
    const auto data = [](const QVariantMap &m) { return QVariant(m); };
    // The cases also fix which key wins. With a nominal 4900 at the top and a FullChargeCapacity
    // of 4500 inside BatteryData, the result is 90 and not 98. Design capacity and cycle count may
    // also come from BatteryData when the top level lacks them.
    const QList<Case> cases = {
        {"80 percent", {{"DesignCapacity", design}, {"AppleRawMaxCapacity", qint64(4000)}, {"CycleCount", qint64(12)}},
         BatteryInfo{12, 80, "Normal"}},
        {"just below", {{"DesignCapacity", design}, {"AppleRawMaxCapacity", qint64(3990)}},
         BatteryInfo{0, 79.8, "Service recommended"}},
        {"above design", {{"DesignCapacity", design}, {"AppleRawMaxCapacity", qint64(5200)}},
         BatteryInfo{0, 100, "Normal"}},
        {"nominal when no raw", {{"DesignCapacity", design}, {"NominalChargeCapacity", qint64(4500)}},
         BatteryInfo{0, 90, "Normal"}},
        {"raw not an integer",
         {{"DesignCapacity", design}, {"AppleRawMaxCapacity", "4000"}, {"MaxCapacity", qint64(2500)}},
         BatteryInfo{0, 50, "Service recommended"}},
        {"no full charge", {{"DesignCapacity", design}, {"CycleCount", qint64(3)}}, {}},
        {"no design", {{"AppleRawMaxCapacity", qint64(4000)}}, {}},
        {"design is text", {{"DesignCapacity", "5000"}, {"AppleRawMaxCapacity", qint64(4000)}}, {}},
        {"zero full charge", {{"DesignCapacity", design}, {"AppleRawMaxCapacity", qint64(0)}}, {}},
        // Apple silicon: MaxCapacity is a percentage, never a capacity.
        {"percent only", {{"DesignCapacity", design}, {"MaxCapacity", qint64(100)}}, {}, true},
        {"full charge in BatteryData",
         {{"DesignCapacity", design}, {"MaxCapacity", qint64(100)},
          {"BatteryData", data({{"FullChargeCapacity", qint64(4500)}, {"MaxCapacity", qint64(100)}})}},
         BatteryInfo{0, 90, "Normal"}, true},
        {"raw full charge before nominal",
         {{"DesignCapacity", design}, {"NominalChargeCapacity", qint64(4900)},
          {"BatteryData", data({{"FullChargeCapacity", qint64(4500)}})}},
         BatteryInfo{0, 90, "Normal"}, true},
        {"nominal in BatteryData",
         {{"DesignCapacity", design}, {"BatteryData", data({{"NominalChargeCapacity", qint64(4250)}})}},
         BatteryInfo{0, 85, "Normal"}, true},
        {"design and cycles in BatteryData",
         {{"BatteryData", data({{"DesignCapacity", design}, {"CycleCount", qint64(7)},
                                {"FullChargeCapacity", qint64(3500)}})}},
         BatteryInfo{7, 70, "Service recommended"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<BatteryInfo> b = HardwareChecks::batteryFrom(batteryReport(c.entry), c.appleSilicon);
        // ASSERT ends the test on a mismatch, so past the check below both optionals hold a value
        // and can be dereferenced.
        ASSERT_EQ(b.has_value(), c.battery.has_value());
        if (!b)
            continue;
        EXPECT_EQ(b->cycles, c.battery->cycles);
        EXPECT_NEAR(b->health, c.battery->health, 1e-9);
        EXPECT_EQ(b->condition, c.battery->condition);
    }
    // In order: no bytes, bytes that are no plist, an empty array, a dictionary outside an array,
    // and an array whose element is not a dictionary.
    for (const QByteArray &bad : {QByteArray(), QByteArray("garbage"), Plist::toXml(QVariantList{}),
                                  Plist::toXml(QVariantMap{{"DesignCapacity", design}}),
                                  Plist::toXml(QVariantList{"text"})})
        EXPECT_FALSE(HardwareChecks::batteryFrom(bad, true)) << bad.toStdString();
}

// Uses literal XML instead of Plist::toXml, so the parser meets tabs, a DOCTYPE and neighbouring
// keys that the generated reports lack.
TEST(HardwareChecks, BatteryReportsOfEachLayout)
{
    // Opens an array with one dictionary and leaves both open; each report adds its keys and then
    // the tail, which closes them.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                            "<plist version=\"1.0\">\n<array>\n\t<dict>\n";
    const QByteArray tail = "\t</dict>\n</array>\n</plist>\n";
    // Newer macOS on Apple silicon: no raw capacities at the top, percentages beside them.
    const QByteArray newer = head + "\t\t<key>BatteryData</key>\n\t\t<dict>\n"
                             "\t\t\t<key>CycleCount</key>\n\t\t\t<integer>143</integer>\n"
                             "\t\t\t<key>DesignCapacity</key>\n\t\t\t<integer>6249</integer>\n"
                             "\t\t\t<key>FullChargeCapacity</key>\n\t\t\t<integer>5793</integer>\n"
                             "\t\t\t<key>MaxCapacity</key>\n\t\t\t<integer>100</integer>\n"
                             "\t\t\t<key>NominalChargeCapacity</key>\n\t\t\t<integer>5937</integer>\n"
                             "\t\t</dict>\n"
                             "\t\t<key>CurrentCapacity</key>\n\t\t<integer>68</integer>\n"
                             "\t\t<key>CycleCount</key>\n\t\t<integer>143</integer>\n"
                             "\t\t<key>DesignCapacity</key>\n\t\t<integer>6249</integer>\n"
                             "\t\t<key>IsCharging</key>\n\t\t<true/>\n"
                             "\t\t<key>MaxCapacity</key>\n\t\t<integer>100</integer>\n" + tail;
    std::optional<BatteryInfo> b = HardwareChecks::batteryFrom(newer, true);
    ASSERT_TRUE(b);
    // About 92.7. The nominal 5937 would give about 95.0, so this also proves that
    // FullChargeCapacity is preferred.
    EXPECT_NEAR(b->health, 5793 * 100.0 / 6249, 1e-9);
    EXPECT_EQ(b->cycles, 143);
    EXPECT_EQ(b->condition, "Normal");

    // The same without any capacity in milliamp-hours: not measured, rather than 1.6 %.
    QByteArray percentOnly = newer;
    // Renaming the keys keeps the XML well formed and leaves the design capacity and the
    // percentages in place, so only the usable full charge is gone.
    percentOnly.replace("FullChargeCapacity", "Qmax").replace("NominalChargeCapacity", "StateOfCharge");
    EXPECT_FALSE(HardwareChecks::batteryFrom(percentOnly, true));

    // Intel: MaxCapacity and CurrentCapacity are milliamp-hours.
    const QByteArray intel = head + "\t\t<key>BatterySerialNumber</key>\n\t\t<string>D8692460KJ3K2XXA0</string>\n"
                             "\t\t<key>CurrentCapacity</key>\n\t\t<integer>5120</integer>\n"
                             "\t\t<key>CycleCount</key>\n\t\t<integer>412</integer>\n"
                             "\t\t<key>DesignCapacity</key>\n\t\t<integer>8790</integer>\n"
                             "\t\t<key>LegacyBatteryInfo</key>\n\t\t<dict>\n"
                             "\t\t\t<key>Capacity</key>\n\t\t\t<integer>7604</integer>\n"
                             "\t\t</dict>\n"
                             "\t\t<key>MaxCapacity</key>\n\t\t<integer>7604</integer>\n" + tail;
    b = HardwareChecks::batteryFrom(intel, false);
    ASSERT_TRUE(b);
    // About 86.5, taken from the same MaxCapacity key that is ignored when the second argument is
    // true.
    EXPECT_NEAR(b->health, 7604 * 100.0 / 8790, 1e-9);
    EXPECT_EQ(b->cycles, 412);
}

// The inner blocks destroy each SimMac before the next machine is set up.
TEST(HardwareChecks, BatteryOfTheSimulatedMacs)
{
    {
        SimMac laptop;
        const std::optional<BatteryInfo> b = HardwareChecks::battery();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->cycles, 143);
        EXPECT_NEAR(b->health, 5912 * 100.0 / 6249, 1e-9);
        EXPECT_EQ(b->condition, "Normal");
        // Must come before the second battery() call, as it expects exactly one run of ioreg with
        // these arguments.
        EXPECT_EQ(laptop.runsOf("ioreg"), QList<QStringList>({{"-r", "-c", "AppleSmartBattery", "-a"}}));
        // Without the tool there is no report, and the result is no battery instead of an error.
        QFile::remove(laptop.path("/usr/sbin/ioreg"));
        EXPECT_FALSE(HardwareChecks::battery());
    }
    {
        // An Intel battery counts in milliamp-hours, MaxCapacity included.
        SimMac intelLaptop("intel-laptop");
        const std::optional<BatteryInfo> b = HardwareChecks::battery();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->cycles, 412);
        EXPECT_NEAR(b->health, 7604 * 100.0 / 8790, 1e-9);
        EXPECT_EQ(b->condition, "Normal");
    }
    // On this machine ioreg succeeds but prints nothing, which has to read as no battery too.
    SimMac desktop("intel-desktop");
    EXPECT_FALSE(HardwareChecks::battery());
}
