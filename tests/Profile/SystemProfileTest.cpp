/*
 * Checks how SystemProfile::detect() turns the output of sysctl, pmset and sw_vers into a profile,
 * how PowerSettings picks setting names out of pmset text, and how unfitReason() weighs a profile
 * against a list of tags. detect() takes no argument, so a SimMac has to be set up, and its state
 * changed where a test needs that, before the call. The tool log that the SimMac keeps then shows
 * which probes ran and in which order. The tests of text parsing and of tags work on values built
 * by hand and need no simulated Mac.
 */
#include "support/QtPrinters.h"
#include "support/SimMac.h"
#include "Sysctl.h"

#include "System/PowerSettings.h"
#include "System/SystemProfile.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

TEST(SystemProfile, DetectsEachMachine)
{
    // pmsetSome is a sample of the keys that must be found, not the whole set. The profile beside
    // it therefore leaves its own pmsetKeys empty.
    struct Case
    {
        QString machine;
        SystemProfile profile;
        QStringList pmsetSome;
    };
    // The profiles are filled in field order: model, CPU name, CPU count, memory in GiB, version,
    // laptop, Apple silicon, pmset keys, performance cores, efficiency cores. A new field in the
    // middle of SystemProfile would shift these values. The Intel machines have core counts
    // without a value, which is not the same as 0.
    const QList<Case> cases = {
        {"laptop", {"Mac15,6", "Apple M3 Pro", 12, 18, "macOS 14.6.1", true, true, {}, 6, 6},
         {"lowpowermode", "powernap", "lessbright"}},
        {"intel-desktop",
         {"iMac20,1", "Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz", 16, 32, "macOS 14.6.1", false, false, {}, {}, {}},
         {"autorestart", "womp"}},
        {"silicon-desktop", {"Mac14,13", "Apple M2 Max", 12, 32, "macOS 14.5.0", false, true, {}, 8, 4},
         {"sleep", "powernap"}},
        {"intel-laptop",
         {"MacBookPro16,1", "Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz", 12, 16, "macOS 14.6.1", true, false, {}, {}, {}},
         {"gpuswitch", "lessbright", "lowpowermode", "autopoweroff", "standbydelaylow"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine.toStdString());
        SimMac mac(c.machine);
        SystemProfile p = SystemProfile::detect();
        for (const QString &key : c.pmsetSome)
            EXPECT_TRUE(p.pmsetKeys.contains(key)) << key.toStdString();
        EXPECT_FALSE(p.pmsetKeys.contains("hibernatefile")); // its value is a path
        // The expected profiles hold no keys, so the set is emptied here, after the sample check,
        // to let == compare the remaining fields.
        p.pmsetKeys.clear();
        EXPECT_EQ(p, c.profile);
        // The core-split probes run only where there are several performance levels.
        const QList<QStringList> sysctl = mac.runsOf("sysctl");
        // The whole argument list must match. On "laptop" the efficiency count is 6, so the probe
        // must be in the log; on "intel-desktop" the count has no value, so it must be missing.
        EXPECT_EQ(sysctl.contains(QStringList({"-n", "hw.perflevel1.logicalcpu"})), c.profile.efficiencyCores.has_value());
    }
}

// Compares the complete list of tool runs, repeats included, so an added, dropped or merged probe
// fails here. hw.optional.arm64 is expected twice.
TEST(SystemProfile, EachProbeRunsOnce)
{
    // The probes run side by side; the core counts only once the levels are known.
    SimMac mac;
    // The profile itself is dropped; the call is made for the log it leaves.
    SystemProfile::detect();
    QStringList runs;
    // Turns each log entry into one line, such as "sysctl -n hw.model", that can be searched and
    // sorted.
    for (const QJsonObject &run : mac.log()) {
        QStringList line{run.value("tool").toString()};
        for (const QJsonValue &a : run.value("args").toArray())
            line << a.toString();
        runs << line.join(' ');
    }
    // Order has to be checked before the sort below destroys it. A core count that never ran gives
    // index -1 and fails here; a missing hw.nperflevels would pass here but fail the full
    // comparison.
    EXPECT_GT(runs.indexOf("sysctl -n hw.perflevel0.logicalcpu"), runs.indexOf("sysctl -n hw.nperflevels"));
    EXPECT_GT(runs.indexOf("sysctl -n hw.perflevel1.logicalcpu"), runs.indexOf("sysctl -n hw.nperflevels"));
    // Probes that run side by side reach the log in no fixed order, so both lists are compared in
    // sorted order.
    runs.sort();
    EXPECT_EQ(runs, QStringList({"pmset -g batt", "pmset -g custom", "sw_vers -productVersion",
                                 "sysctl -n hw.logicalcpu hw.activecpu hw.memsize", "sysctl -n hw.model",
                                 "sysctl -n hw.nperflevels", "sysctl -n hw.optional.arm64",
                                 "sysctl -n hw.optional.arm64", "sysctl -n hw.perflevel0.logicalcpu",
                                 "sysctl -n hw.perflevel1.logicalcpu", "sysctl -n machdep.cpu.brand_string"}));
    // The host's version, sizes and architecture are read once per simulated Mac.
    mac.clearLog();
    // The log was cleared after the first detect(), so the count covers this second call alone.
    SystemProfile::detect();
    EXPECT_EQ(mac.runsOf("sw_vers").size(), 0);
}

TEST(SystemProfile, ProbesThatGiveNothingKeepTheirFallbacks)
{
    // spoil changes the simulated Mac before detect() runs; check then looks at the fields that
    // depend on the spoilt source.
    struct Case
    {
        const char *what;
        std::function<void(SimMac &)> spoil;
        std::function<void(const SystemProfile &)> check;
    };
    // Memory is cut down to whole GiB, not rounded: 17179869183 bytes are one short of 16 ×
    // 1073741824 and give 15. A version is filled up to three numbers, so "15.1" becomes 15.1.0,
    // and text without a number becomes 0.0.0. An undefined value makes setSysctl() remove the
    // variable, which must act like a single level.
    const QList<Case> cases = {
        {"one performance level", [](SimMac &m) { setSysctl(m, "hw.nperflevels", "1"); },
         [](const SystemProfile &p) { EXPECT_FALSE(p.performanceCores || p.efficiencyCores); }},
        {"no performance levels", [](SimMac &m) { setSysctl(m, "hw.nperflevels", QJsonValue::Undefined); },
         [](const SystemProfile &p) { EXPECT_FALSE(p.performanceCores || p.efficiencyCores); }},
        {"levels not a whole number", [](SimMac &m) { setSysctl(m, "hw.nperflevels", "2 levels"); },
         [](const SystemProfile &p) { EXPECT_FALSE(p.efficiencyCores); }},
        {"garbage core count", [](SimMac &m) { setSysctl(m, "hw.perflevel1.logicalcpu", "six"); },
         [](const SystemProfile &p) {
             // The two counts fall back separately: "six" leaves the efficiency count without a
             // value, while the performance count still comes from its own probe.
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
             // Puts the battery's name in the middle of the source text and then removes the
             // battery entry, so that detection has to find the name wherever it stands in the
             // output.
             m.updateState("pmset", [](QJsonObject &s) { s.insert("source", "UPS Power; InternalBattery"); });
             m.updateState("pmset", [](QJsonObject &s) { s.remove("battery"); });
         },
         [](const SystemProfile &p) { EXPECT_TRUE(p.isLaptop); }},
        {"no tools at all",
         [](SimMac &m) {
             // Deletes the tools under the simulated root, so that no probe can start.
             for (const char *tool : {"/usr/sbin/sysctl", "/usr/bin/pmset", "/usr/bin/sw_vers"})
                 QFile::remove(m.path(tool));
         },
         [](const SystemProfile &p) {
             // Not every fallback is empty: the CPU count is 1, and the CPU name is "Apple
             // silicon" although the Apple silicon flag stays false.
             EXPECT_EQ(p, (SystemProfile{"", "Apple silicon", 1, 0, "macOS 0.0.0", false, false, {}, {}, {}}));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new SimMac for each case keeps one case's damage out of the next.
        SimMac mac;
        c.spoil(mac);
        c.check(SystemProfile::detect());
    }
}

// namesFrom() takes the names from the first text and turns to the second when the first gives
// none. "Sleep On Power Button" and hibernatefile are in the samples but in no expected set, and
// the remark after the value of sleep must not hide that name.
TEST(PowerSettings, NamesOfEveryPowerSource)
{
    // A laptop on its charger: `pmset -g` shows only the AC settings.
    const QString inUse = "System-wide power settings:\nCurrently in use:\n"
                          " standby              1\n Sleep On Power Button 1\n"
                          " hibernatefile        /var/vm/sleepimage\n powernap             1\n"
                          " sleep                1 (sleep prevented by sharingd, powerd)\n"
                          " displaysleep         10\n lowpowermode         0\n womp                 1\n";
    // lessbright stands in the battery block alone, so it is found only if both blocks are read.
    const QString laptop = "Battery Power:\n Sleep On Power Button 1\n standby              1\n"
                           " powernap             0\n sleep                1\n displaysleep         2\n"
                           " lowpowermode         0\n lessbright           1\n womp                 0\n"
                           "AC Power:\n Sleep On Power Button 1\n standby              1\n"
                           " powernap             1\n sleep                1\n displaysleep         10\n"
                           " lowpowermode         0\n womp                 1\n";
    // Settings with the value 0, such as standby and sleep, still count as present: the names
    // matter here, not the values.
    const QString desktop = "AC Power:\n Sleep On Power Button 1\n womp                 1\n standby              0\n"
                            " hibernatemode        0\n hibernatefile        /var/vm/sleepimage\n"
                            " displaysleep         10\n sleep                0\n";
    struct Case
    {
        const char *what;
        QString custom;
        QString current;
        QSet<QString> names;
    };
    // The desktop row shows that the texts are not merged: inUse also lists powernap and
    // lowpowermode, yet neither is expected once the custom text has given names.
    const QList<Case> cases = {
        {"laptop on AC: battery-only settings count",
         laptop, inUse, {"standby", "powernap", "sleep", "displaysleep", "lowpowermode", "lessbright", "womp"}},
        {"desktop: AC only", desktop, inUse, {"womp", "standby", "hibernatemode", "displaysleep", "sleep"}},
        {"custom lists nothing: the settings in use",
         "", inUse, {"standby", "powernap", "sleep", "displaysleep", "lowpowermode", "womp"}},
        {"nothing at all", "", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PowerSettings::namesFrom(c.custom, c.current), c.names) << c.what;

    // lowpowermode wins when both names exist, powermode is the second choice, and an empty string
    // means the Mac has neither.
    EXPECT_EQ(PowerSettings::lowPowerModeSetting({"lowpowermode", "powermode"}), "lowpowermode");
    EXPECT_EQ(PowerSettings::lowPowerModeSetting({"powermode", "sleep"}), "powermode");
    EXPECT_EQ(PowerSettings::lowPowerModeSetting({"sleep"}), "");
}

// The settings in use change with the power source, but a profile must not: a setting that fits
// the laptop on battery has to fit it on the charger too.
TEST(SystemProfile, BatteryOnlySettingsOnEitherPowerSource)
{
    for (const char *source : {"AC Power", "Battery Power"}) {
        SCOPED_TRACE(source);
        SimMac mac;
        mac.updateState("pmset", [&](QJsonObject &s) { s.insert("source", source); });
        const bool onBattery = QString(source) == "Battery Power";
        // current() sees lessbright only while the battery is the source; detect() below must find
        // it either way.
        EXPECT_EQ(PowerSettings::current().contains("lessbright"), onBattery);
        const SystemProfile p = SystemProfile::detect();
        EXPECT_TRUE(p.pmsetKeys.contains("lessbright"));
        // No value means that nothing speaks against the tags.
        EXPECT_EQ(p.unfitReason(QStringList{"laptop", "pmset:lessbright"}), std::nullopt);
        EXPECT_EQ(p.unfitReason(QStringList{"pmset:gpuswitch"}), "This Mac has no gpuswitch power setting.");
    }
}

TEST(SystemProfile, UnfitReasons)
{
    // Fields that are not set keep their defaults, so this profile counts as a desktop and the
    // Intel one below has no efficiency cores.
    SystemProfile silicon;
    silicon.isAppleSilicon = true;
    silicon.efficiencyCores = 4;
    silicon.pmsetKeys = {"powernap", "womp"};
    SystemProfile intelLaptop;
    intelLaptop.isLaptop = true;
    intelLaptop.cpu = "Intel";

    struct Case { SystemProfile profile; std::optional<QStringList> tags; std::optional<QString> reason; };
    // Missing tags and an empty list both fit. A tag that is unknown or written in another case is
    // ignored, as is "pmset" without its colon. When several tags fail, one reason comes back:
    // "laptop" and "intel" on the silicon desktop give the MacBook text. "pmset:" asks for a
    // setting with an empty name, hence the two spaces in its reason.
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

    // An efficiency count of 0 is a value, yet it must be refused like a missing one.
    SystemProfile noSplit = silicon;
    noSplit.efficiencyCores = 0;
    EXPECT_EQ(noSplit.unfitReason(QStringList{"hybrid"}),
              QString("Only for Macs with performance and efficiency cores."));
}
