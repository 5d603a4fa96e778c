#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "Platform/Plist.h"
#include "System/HardwareChecks.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

QJsonObject mode(int w, int h, double hz)
{
    return QJsonObject{{"width", w}, {"height", h}, {"hz", hz}};
}

QJsonObject display(int id, const QJsonValue &screenName, bool builtIn, const QJsonValue &current,
                    const QJsonArray &modes)
{
    QJsonObject d{{"id", id}, {"name", "Panel"}, {"builtIn", builtIn}, {"current", current}, {"modes", modes}};
    if (!screenName.isUndefined())
        d.insert("screenName", screenName);
    return d;
}

QByteArray batteryReport(const QVariantMap &entry)
{
    return Plist::toXml(QVariantList{entry});
}

} // namespace

TEST(HardwareChecks, DisplaysOfEachMachine)
{
    SimMac laptop;
    EXPECT_EQ(HardwareChecks::displays(),
              QList<DisplayInfo>({{1, "Built-in Liquid Retina XDR Display", 3024, 1964, 120, 120, true}}));
    SimMac studio("silicon-desktop");
    EXPECT_EQ(HardwareChecks::displays(), QList<DisplayInfo>({{2, "Studio Display", 5120, 2880, 60, 60, false},
                                                              {3, "LG ULTRAGEAR", 2560, 1440, 60, 144, false}}));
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
    const QList<DisplayInfo> list = HardwareChecks::displays();
    EXPECT_EQ(list, QList<DisplayInfo>({{1, "Panel A", 1920, 1080, 60, 60, true},
                                        {2, "Panel B", 2560, 1440, 60, 75, false},
                                        {3, "Panel C", 800, 600, 50, 50, false},
                                        {5, "Built-in display", 100, 100, 30, 30, true},
                                        {6, "Display", 100, 100, 30, 30, false}}));
    mac.setState("displays", QJsonObject{});
    EXPECT_TRUE(HardwareChecks::displays().isEmpty());
}

TEST(HardwareChecks, BatteryHealthFromCapacities)
{
    struct Case
    {
        const char *what;
        QVariantMap entry;
        std::optional<BatteryInfo> battery;
    };
    const qint64 design = 5000;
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<BatteryInfo> b = HardwareChecks::batteryFrom(batteryReport(c.entry));
        ASSERT_EQ(b.has_value(), c.battery.has_value());
        if (!b)
            continue;
        EXPECT_EQ(b->cycles, c.battery->cycles);
        EXPECT_NEAR(b->health, c.battery->health, 1e-9);
        EXPECT_EQ(b->condition, c.battery->condition);
    }
    for (const QByteArray &bad : {QByteArray(), QByteArray("garbage"), Plist::toXml(QVariantList{}),
                                  Plist::toXml(QVariantMap{{"DesignCapacity", design}}),
                                  Plist::toXml(QVariantList{"text"})})
        EXPECT_FALSE(HardwareChecks::batteryFrom(bad)) << bad.toStdString();
}

TEST(HardwareChecks, BatteryOfTheSimulatedMacs)
{
    {
        SimMac laptop;
        const std::optional<BatteryInfo> b = HardwareChecks::battery();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->cycles, 143);
        EXPECT_NEAR(b->health, 5912 * 100.0 / 6249, 1e-9);
        EXPECT_EQ(b->condition, "Normal");
        EXPECT_EQ(laptop.runsOf("ioreg"), QList<QStringList>({{"-r", "-c", "AppleSmartBattery", "-a"}}));
        QFile::remove(laptop.path("/usr/sbin/ioreg"));
        EXPECT_FALSE(HardwareChecks::battery());
    }
    SimMac desktop("intel-desktop");
    EXPECT_FALSE(HardwareChecks::battery());
}
