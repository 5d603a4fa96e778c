#include "support/QtPrinters.h"
#include "support/SimMac.h"
#include "Sysctl.h"

#include "System/HardwareDetails.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

TEST(HardwareDetails, PlaceholderShowsAtOnce)
{
    SimMac mac;
    const HardwareDetails d;
    EXPECT_EQ(d.gpuName, "Reading…");
    EXPECT_EQ(d.sip, "Unknown");
    EXPECT_TRUE(d.gatekeeperOn);
    EXPECT_TRUE(d.memorySticks.isEmpty());
    EXPECT_EQ(d.physicalCores, 12);
    EXPECT_FALSE(d.rosetta || d.baseGHz || d.vram || d.metal || d.gpuCores);
    EXPECT_TRUE(d.osBuild.isEmpty());
}

TEST(HardwareDetails, ReadsEachMachine)
{
    struct Case
    {
        QString machine;
        QString gpu;
        std::optional<QString> vram;
        std::optional<int> gpuCores;
        QStringList sticks;
        std::optional<QString> speed;
        QString type;
        int physical;
        std::optional<double> ghz;
        QString build;
        std::optional<bool> rosetta;
    };
    const QList<Case> cases = {
        {"laptop", "Apple M3 Pro", {}, 18, {}, {}, "LPDDR5", 12, {}, "23G93", true},
        {"intel-desktop", "AMD Radeon Pro 5500 XT", "8 GB", {}, {"16 GB", "16 GB"}, "2667 MHz", "DDR4", 8, 3.8,
         "23G93", {}},
        {"silicon-desktop", "Apple M2 Max", {}, 30, {}, {}, "LPDDR5", 12, {}, "23F79", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine.toStdString());
        SimMac mac(c.machine);
        const HardwareDetails d = HardwareDetails::read();
        EXPECT_EQ(d.gpuName, c.gpu);
        EXPECT_EQ(d.vram, c.vram);
        EXPECT_EQ(d.metal, QString("Metal 3"));
        EXPECT_EQ(d.gpuCores, c.gpuCores);
        EXPECT_EQ(d.memorySticks, c.sticks);
        EXPECT_EQ(d.memorySpeed, c.speed);
        EXPECT_EQ(d.memoryType, c.type);
        EXPECT_EQ(d.physicalCores, c.physical);
        EXPECT_EQ(d.baseGHz, c.ghz);
        EXPECT_EQ(d.osBuild, c.build);
        EXPECT_EQ(d.sip, "On");
        EXPECT_TRUE(d.gatekeeperOn);
        EXPECT_EQ(d.rosetta, c.rosetta);
        // An Intel Mac is never asked about Rosetta.
        EXPECT_EQ(mac.runsOf("arch").isEmpty(), !c.rosetta.has_value());
    }
}

TEST(HardwareDetails, LabelledValues)
{
    struct Case { QString report; QString label; std::optional<QString> value; };
    const QList<Case> cases = {
        {"Graphics:\n\n      Chipset Model: Apple M1\n      Type: GPU", "Chipset Model:", "Apple M1"},
        {"      Chipset Model:", "Chipset Model:", ""},
        {"  Chipset Model: a\n  Chipset Model: b", "Chipset Model:", "a"},
        {"x: 1 x: \t2\t", "x:", "2"},
        {"Type: GPU", "Chipset Model:", {}},
        {"", "Type:", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HardwareDetails::value(c.report, c.label), c.value) << c.report.toStdString();
}

TEST(HardwareDetails, MemoryReportKeepsFilledSlotsAndFirstSpeed)
{
    SimMac mac("intel-desktop");
    mac.updateState("system_profiler", [](QJsonObject &s) {
        QJsonObject mem = s.value("memory").toObject();
        QJsonArray banks = mem.value("slots").toArray();
        QJsonObject second = banks[2].toObject();
        second.insert("speed", "3200 MHz");
        second.insert("type", "DDR5");
        banks[2] = second;
        mem.insert("slots", banks);
        s.insert("memory", mem);
    });
    const HardwareDetails d = HardwareDetails::read();
    EXPECT_EQ(d.memorySticks, QStringList({"16 GB", "16 GB"}));
    EXPECT_EQ(d.memorySpeed, QString("2667 MHz"));
    EXPECT_EQ(d.memoryType, QString("DDR4"));
}

TEST(HardwareDetails, ProbesThatGiveNothingKeepTheirFallbacks)
{
    struct Case
    {
        const char *what;
        std::function<void(SimMac &)> spoil;
        std::function<void(const HardwareDetails &)> check;
    };
    const QList<Case> cases = {
        {"no system_profiler",
         [](SimMac &m) { QFile::remove(m.path("/usr/sbin/system_profiler")); },
         [](const HardwareDetails &d) {
             EXPECT_EQ(d.gpuName, "Unknown GPU");
             EXPECT_FALSE(d.metal || d.gpuCores || d.memoryType);
             EXPECT_TRUE(d.memorySticks.isEmpty());
         }},
        {"garbage core counts and clock",
         [](SimMac &m) {
             setSysctl(m, "hw.physicalcpu", "twelve");
             setSysctl(m, "hw.cpufrequency", "2.6GHz");
         },
         [](const HardwareDetails &d) {
             EXPECT_EQ(d.physicalCores, 12); // the placeholder's count
             EXPECT_FALSE(d.baseGHz);
         }},
        {"Intel clock in hertz",
         [](SimMac &m) { setSysctl(m, "hw.cpufrequency", "2600000000"); },
         [](const HardwareDetails &d) { EXPECT_DOUBLE_EQ(d.baseGHz.value_or(0), 2.6); }},
        {"no arm64 answer",
         [](SimMac &m) { setSysctl(m, "hw.optional.arm64", "yes"); },
         [](const HardwareDetails &d) { EXPECT_FALSE(d.rosetta); }},
        {"Rosetta removed",
         [](SimMac &m) { m.setState("arch", QJsonObject{{"rosetta", false}}); },
         [](const HardwareDetails &d) { EXPECT_EQ(d.rosetta, false); }},
        {"SIP custom configuration",
         [](SimMac &m) { m.setState("csrutil", QJsonObject{{"status", "custom"}}); },
         [](const HardwareDetails &d) { EXPECT_EQ(d.sip, "Custom"); }},
        {"SIP disabled",
         [](SimMac &m) { m.setState("csrutil", QJsonObject{{"status", "disabled"}}); },
         [](const HardwareDetails &d) { EXPECT_EQ(d.sip, "Off"); }},
        {"no csrutil, spctl or sw_vers",
         [](SimMac &m) {
             for (const char *p : {"/usr/bin/csrutil", "/usr/sbin/spctl", "/usr/bin/sw_vers"})
                 QFile::remove(m.path(p));
         },
         [](const HardwareDetails &d) {
             EXPECT_EQ(d.sip, "Unknown");
             EXPECT_FALSE(d.gatekeeperOn);
             EXPECT_EQ(d.osBuild, "");
         }},
        {"Gatekeeper off",
         [](SimMac &m) { m.setState("spctl", QJsonObject{{"assessments", false}}); },
         [](const HardwareDetails &d) { EXPECT_FALSE(d.gatekeeperOn); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimMac mac;
        c.spoil(mac);
        c.check(HardwareDetails::read());
    }
}
