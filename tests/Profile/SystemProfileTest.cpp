#include "support/QtPrinters.h"
#include "support/SimMac.h"
#include "Sysctl.h"

#include "System/SystemProfile.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

TEST(SystemProfile, DetectsEachMachine)
{
    struct Case
    {
        QString machine;
        SystemProfile profile;
        QStringList pmsetSome;
    };
    const QList<Case> cases = {
        {"laptop", {"Mac15,6", "Apple M3 Pro", 12, 18, "macOS 14.6.1", true, true, {}, 6, 6},
         {"lowpowermode", "powernap", "lessbright"}},
        {"intel-desktop",
         {"iMac20,1", "Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz", 16, 32, "macOS 14.6.1", false, false, {}, {}, {}},
         {"autorestart", "womp"}},
        {"silicon-desktop", {"Mac14,13", "Apple M2 Max", 12, 32, "macOS 14.5.0", false, true, {}, 8, 4},
         {"sleep", "powernap"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine.toStdString());
        SimMac mac(c.machine);
        SystemProfile p = SystemProfile::detect();
        for (const QString &key : c.pmsetSome)
            EXPECT_TRUE(p.pmsetKeys.contains(key)) << key.toStdString();
        EXPECT_FALSE(p.pmsetKeys.contains("hibernatefile")); // its value is a path
        p.pmsetKeys.clear();
        EXPECT_EQ(p, c.profile);
        // The core-split probes run only where there are several performance levels.
        const QList<QStringList> sysctl = mac.runsOf("sysctl");
        EXPECT_EQ(sysctl.contains(QStringList({"-n", "hw.perflevel1.logicalcpu"})), c.profile.efficiencyCores.has_value());
    }
}

TEST(SystemProfile, EachProbeRunsOnce)
{
    // The probes run side by side; the core counts only once the levels are known.
    SimMac mac;
    SystemProfile::detect();
    QStringList runs;
    for (const QJsonObject &run : mac.log()) {
        QStringList line{run.value("tool").toString()};
        for (const QJsonValue &a : run.value("args").toArray())
            line << a.toString();
        runs << line.join(' ');
    }
    EXPECT_GT(runs.indexOf("sysctl -n hw.perflevel0.logicalcpu"), runs.indexOf("sysctl -n hw.nperflevels"));
    EXPECT_GT(runs.indexOf("sysctl -n hw.perflevel1.logicalcpu"), runs.indexOf("sysctl -n hw.nperflevels"));
    runs.sort();
    EXPECT_EQ(runs, QStringList({"pmset -g", "pmset -g batt", "sw_vers -productVersion",
                                 "sysctl -n hw.logicalcpu hw.activecpu hw.memsize", "sysctl -n hw.model",
                                 "sysctl -n hw.nperflevels", "sysctl -n hw.optional.arm64",
                                 "sysctl -n hw.perflevel0.logicalcpu", "sysctl -n hw.perflevel1.logicalcpu",
                                 "sysctl -n machdep.cpu.brand_string"}));
    // The host's version and sizes are read once per simulated Mac.
    mac.clearLog();
    SystemProfile::detect();
    EXPECT_EQ(mac.runsOf("sw_vers").size(), 0);
}

TEST(SystemProfile, ProbesThatGiveNothingKeepTheirFallbacks)
{
    struct Case
    {
        const char *what;
        std::function<void(SimMac &)> spoil;
        std::function<void(const SystemProfile &)> check;
    };
    const QList<Case> cases = {
        {"one performance level", [](SimMac &m) { setSysctl(m, "hw.nperflevels", "1"); },
         [](const SystemProfile &p) { EXPECT_FALSE(p.performanceCores || p.efficiencyCores); }},
        {"no performance levels", [](SimMac &m) { setSysctl(m, "hw.nperflevels", QJsonValue::Undefined); },
         [](const SystemProfile &p) { EXPECT_FALSE(p.performanceCores || p.efficiencyCores); }},
        {"levels not a whole number", [](SimMac &m) { setSysctl(m, "hw.nperflevels", "2 levels"); },
         [](const SystemProfile &p) { EXPECT_FALSE(p.efficiencyCores); }},
        {"garbage core count", [](SimMac &m) { setSysctl(m, "hw.perflevel1.logicalcpu", "six"); },
         [](const SystemProfile &p) {
             EXPECT_EQ(p.performanceCores, 6);
             EXPECT_FALSE(p.efficiencyCores);
         }},
        {"empty brand", [](SimMac &m) { setSysctl(m, "machdep.cpu.brand_string", ""); },
         [](const SystemProfile &p) { EXPECT_EQ(p.cpu, "Apple silicon"); }},
        {"memory just below 16 GiB", [](SimMac &m) { setSysctl(m, "hw.memsize", "17179869183"); },
         [](const SystemProfile &p) { EXPECT_EQ(p.memoryGB, 15); }},
        {"memory of 16 GiB", [](SimMac &m) { setSysctl(m, "hw.memsize", "17179869184"); },
         [](const SystemProfile &p) { EXPECT_EQ(p.memoryGB, 16); }},
        {"version without a patch number",
         [](SimMac &m) { m.updateState("machine", [](QJsonObject &s) { s.insert("macOS", "15.1"); }); },
         [](const SystemProfile &p) { EXPECT_EQ(p.osVersion, "macOS 15.1.0"); }},
        {"version that is garbage",
         [](SimMac &m) { m.updateState("machine", [](QJsonObject &s) { s.insert("macOS", "Sonoma"); }); },
         [](const SystemProfile &p) { EXPECT_EQ(p.osVersion, "macOS 0.0.0"); }},
        {"battery named anywhere",
         [](SimMac &m) {
             m.updateState("pmset", [](QJsonObject &s) { s.insert("source", "UPS Power; InternalBattery"); });
             m.updateState("pmset", [](QJsonObject &s) { s.remove("battery"); });
         },
         [](const SystemProfile &p) { EXPECT_TRUE(p.isLaptop); }},
        {"no tools at all",
         [](SimMac &m) {
             for (const char *tool : {"/usr/sbin/sysctl", "/usr/bin/pmset", "/usr/bin/sw_vers"})
                 QFile::remove(m.path(tool));
         },
         [](const SystemProfile &p) {
             EXPECT_EQ(p, (SystemProfile{"", "Apple silicon", 1, 0, "macOS 0.0.0", false, false, {}, {}, {}}));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimMac mac;
        c.spoil(mac);
        c.check(SystemProfile::detect());
    }
}

TEST(SystemProfile, UnfitReasons)
{
    SystemProfile silicon;
    silicon.isAppleSilicon = true;
    silicon.efficiencyCores = 4;
    silicon.pmsetKeys = {"powernap", "womp"};
    SystemProfile intelLaptop;
    intelLaptop.isLaptop = true;
    intelLaptop.cpu = "Intel";

    struct Case { SystemProfile profile; std::optional<QStringList> tags; std::optional<QString> reason; };
    const QList<Case> cases = {
        {silicon, {}, {}},
        {silicon, QStringList{}, {}},
        {silicon, QStringList{"laptop", "intel"}, "Only for MacBooks."},
        {silicon, QStringList{"desktop", "applesilicon", "hybrid", "pmset:powernap"}, {}},
        {silicon, QStringList{"intel"}, "Only for Intel Macs."},
        {silicon, QStringList{"pmset:lowpowermode"}, "This Mac has no lowpowermode power setting."},
        {silicon, QStringList{"Laptop", "PMSET:x", "pmset", "arm"}, {}},
        {intelLaptop, QStringList{"laptop", "desktop"}, "Only for desktop Macs."},
        {intelLaptop, QStringList{"applesilicon"}, "Only for Apple silicon Macs."},
        {intelLaptop, QStringList{"hybrid"}, "Only for Macs with performance and efficiency cores."},
        {intelLaptop, QStringList{"pmset:"}, "This Mac has no  power setting."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.profile.unfitReason(c.tags), c.reason) << c.tags.value_or(QStringList{"<none>"}).join(',').toStdString();

    SystemProfile noSplit = silicon;
    noSplit.efficiencyCores = 0;
    EXPECT_EQ(noSplit.unfitReason(QStringList{"hybrid"}),
              QString("Only for Macs with performance and efficiency cores."));
}
