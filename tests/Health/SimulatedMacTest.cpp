// The health check and the crash reader on simulated Macs, as the program runs them.
#include "Monitor/CrashReports.h"
#include "Monitor/HealthChecks.h"
#include "HealthItems.h"
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using Status = HealthItem::Status;

// Profile and hardware are read afresh on each call, so a state changed just before the call
// reaches the new report. The SimMac has to exist first. The argument is the memory in use in GB:
// the default gives a measured memory item, 0 a NotMeasured one.
HealthReport runHealth(double memoryUsedGB = 9.5)
{
    return HealthChecks::run(SystemProfile::detect(), HardwareDetails::read(), memoryUsedGB);
}

TEST(HealthOnSimulatedMac, DefaultMacGivesEveryItemAndAScore)
{
    SimMac mac;
    const SystemProfile profile = SystemProfile::detect();
    const HardwareDetails hardware = HardwareDetails::read();
    // Cleared after the two reads above, so that the tool list checked at the end holds just the
    // runs that HealthChecks::run starts.
    mac.clearLog();
    // 9.5 GB of this Mac's 18 GB is 52.8%, which the memory item shows as 53%: the share is
    // rounded, not cut off.
    const HealthReport report = HealthChecks::run(profile, hardware, 9.5);
    // The lists are compared position by position, so a changed order fails just as a missing or
    // extra item does.
    EXPECT_EQ(itemIds(report), QStringList({"disk", "smart", "thermal", "memory", "uptime", "gatekeeper", "sip",
                                            "display-1", "battery", "rosetta", "lowpower"}));
    EXPECT_EQ(findItem(report, "disk")->detail, "212 GB free (21%)");
    EXPECT_EQ(findItem(report, "smart")->detail, "Verified");
    EXPECT_EQ(findItem(report, "sip")->status, Status::Pass);
    EXPECT_EQ(findItem(report, "display-1")->title, "Built-in Liquid Retina XDR Display refresh rate");
    EXPECT_EQ(findItem(report, "battery")->detail, "95% of original capacity · 143 cycles · Normal");
    EXPECT_EQ(findItem(report, "lowpower")->detail, "Off");
    // Of the simulated laptop's own 18 GB, not this machine's memory.
    EXPECT_EQ(findItem(report, "memory")->detail, "9.5 of 18 GB (53%)");
    // Score and verdict are held only loosely: a finished report has a score above 0 and has left
    // the "Checking" verdict.
    EXPECT_GT(report.score(), 0);
    EXPECT_NE(report.verdict(), "Checking");
    // At most three tools, one after another: diskutil, the battery's registry and pmset.
    QStringList tools;
    // Each logged run adds a name, repeats included, so a tool started twice fails the comparison
    // below.
    for (const QJsonObject &run : mac.log())
        tools << run.value("tool").toString();
    EXPECT_EQ(tools, QStringList({"diskutil", "ioreg", "pmset"}));
}

TEST(HealthOnSimulatedMac, ToolStatesReachTheItems)
{
    SimMac mac;
    // Sets disk0's smartStatus, or takes the key away when given Undefined. toObject() returns
    // copies, so the changed disk has to be stored back into disks and disks into the state;
    // without both assignments the tool would go on giving the old answer.
    const auto smart = [&](const QJsonValue &value) {
        mac.updateState("diskutil", [&](QJsonObject &s) {
            QJsonObject disks = s["disks"].toObject();
            QJsonObject disk0 = disks["disk0"].toObject();
            if (value.isUndefined())
                disk0.remove("smartStatus");
            else
                disk0["smartStatus"] = value;
            disks["disk0"] = disk0;
            s["disks"] = disks;
        });
    };
    smart("Not Supported");
    mac.updateState("diskutil", [](QJsonObject &s) {
        // Replaces all volumes by one. 30e9 of 494.4e9 bytes is 6.07%, hence "30 GB free (6%)"
        // below, with a GB counted as 10^9 bytes, and a Fail.
        s["volumes"] = QJsonObject{{"/", QJsonObject{{"totalBytes", 494.4e9}, {"availableBytes", 30e9}}}};
    });
    // Unplugged, with Low Power Mode on battery.
    mac.updateState("pmset", [](QJsonObject &s) {
        QJsonObject profiles = s["profiles"].toObject();
        QJsonArray battery = profiles["Battery Power"].toArray();
        // A profile is an array of [name, value] pairs with the values as text, so the matching
        // pair is replaced whole, at its own position.
        for (qsizetype i = 0; i < battery.size(); ++i)
            if (battery[i][0].toString() == "lowpowermode")
                battery[i] = QJsonArray{"lowpowermode", "1"};
        profiles["Battery Power"] = battery;
        s["profiles"] = profiles;
        // Low Power Mode was changed in the battery list only, so the Mac is also put on battery
        // to make that list the one in use.
        s["source"] = "Battery Power";
    });
    mac.setState("thermal", QJsonObject{{"state", "serious"}});
    // 0 stands for no memory reading; the memory item is still listed, but as NotMeasured.
    HealthReport report = runHealth(0);
    EXPECT_EQ(findItem(report, "smart")->status, Status::NotMeasured);
    EXPECT_EQ(findItem(report, "smart")->detail, "Not Supported");
    EXPECT_EQ(findItem(report, "disk")->detail, "30 GB free (6%)");
    EXPECT_EQ(findItem(report, "disk")->status, Status::Fail);
    EXPECT_EQ(findItem(report, "lowpower")->detail, "On");
    EXPECT_TRUE(findItem(report, "thermal")->detail.startsWith("Hot, clocks lowered"));
    EXPECT_EQ(findItem(report, "memory")->status, Status::NotMeasured);

    // Second half, on the same Mac: with the key gone altogether the item disappears from the
    // report, whereas the text "Not Supported" kept it as NotMeasured. Removing the volumes does
    // the same to the disk item.
    smart(QJsonValue::Undefined);
    mac.updateState("diskutil", [](QJsonObject &s) { s.remove("volumes"); });
    report = runHealth();
    EXPECT_FALSE(findItem(report, "smart"));
    EXPECT_FALSE(findItem(report, "disk"));
}

TEST(HealthOnSimulatedMac, LowPowerModeOfAMacWithPowerModes)
{
    // A Pro model with High Power Mode lists powermode (0 automatic, 1 low, 2 high) instead.
    SimMac mac;
    // Turns the lowpowermode pair of both power sources into a powermode pair with this value. It
    // has to match powermode too: after the first call the pair already bears that name, and the
    // later values would otherwise never be written.
    const auto powerMode = [&](const char *value) {
        mac.updateState("pmset", [&](QJsonObject &s) {
            QJsonObject profiles = s["profiles"].toObject();
            for (const QString source : {"AC Power", "Battery Power"}) {
                QJsonArray list = profiles[source].toArray();
                for (qsizetype i = 0; i < list.size(); ++i)
                    if (list[i][0].toString() == "lowpowermode" || list[i][0].toString() == "powermode")
                        list[i] = QJsonArray{"powermode", value};
                profiles[source] = list;
            }
            s["profiles"] = profiles;
        });
    };
    // Only 1 counts as Low Power Mode. The 2 is there because a plain test for "not zero" would
    // report High Power Mode as On.
    for (const auto &[value, detail] : {std::pair{"1", "On"}, std::pair{"0", "Off"}, std::pair{"2", "Off"}}) {
        powerMode(value);
        // The report is a temporary that ends with this statement, so the item is kept by value.
        const std::optional<HealthItem> item = findItem(runHealth(), "lowpower");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->detail, detail) << value;
        // A fix is offered in every mode, on or off, unlike on the desktop without the setting
        // further down.
        EXPECT_TRUE(item->fix);
    }
}

TEST(HealthOnSimulatedMac, IntelLaptopOnItsCharger)
{
    SimMac mac("intel-laptop");
    const HealthReport report = runHealth();
    // The same items as on the default Mac except rosetta, which is not listed for an Intel Mac.
    EXPECT_EQ(itemIds(report), QStringList({"disk", "smart", "thermal", "memory", "uptime", "gatekeeper", "sip",
                                            "display-1", "battery", "lowpower"}));
    EXPECT_EQ(findItem(report, "display-1")->title, "Built-in Retina Display refresh rate");
    EXPECT_EQ(findItem(report, "battery")->detail, "87% of original capacity · 412 cycles · Normal");
    EXPECT_EQ(findItem(report, "lowpower")->detail, "Off");
    EXPECT_EQ(findItem(report, "thermal")->detail, "Cool, no limits · CPU 72 °C · GPU 61 °C");
    EXPECT_EQ(report.problems().size(), 0);
}

TEST(HealthOnSimulatedMac, DesktopWithoutBatteryOrLowPowerMode)
{
    SimMac mac("silicon-desktop");
    const HealthReport report = runHealth();
    // No battery item here, and one display item for each of two displays. lowpower stays in the
    // list although the Mac lacks the setting: it says so in its detail and offers no fix.
    EXPECT_EQ(itemIds(report), QStringList({"disk", "smart", "thermal", "memory", "uptime", "gatekeeper", "sip",
                                            "display-2", "display-3", "rosetta", "lowpower"}));
    EXPECT_EQ(findItem(report, "disk")->status, Status::Warn);
    EXPECT_EQ(findItem(report, "display-3")->detail, "60 Hz in use, supports 144 Hz at 2560×1440");
    EXPECT_EQ(findItem(report, "rosetta")->detail, "Not installed");
    EXPECT_EQ(findItem(report, "lowpower")->detail, "Not on this Mac");
    EXPECT_EQ(findItem(report, "lowpower")->fix, std::nullopt);
}

TEST(CrashesOnSimulatedMac, ShippedReportsAreClassifiedAndExplained)
{
    SimMac mac;
    // The number limits how far back the scan reaches; the last line of this test finds fewer
    // reports with 1.
    const QList<CrashReport> reports = CrashReports::scan(60);
    // An assertion that ends the test, because front() below must not be called on an empty list.
    ASSERT_EQ(reports.size(), 8);
    // Newest first. Starting at 1 gives each report a predecessor to compare with, and equal dates
    // are allowed.
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i - 1].date, reports[i].date);
    EXPECT_TRUE(reports.front().id.startsWith(mac.home() + "/Library/Logs/DiagnosticReports/Starfall Tactics-"));

    QStringList lines;
    // One line per group: id, number of reports, confidence, cause. The id is the app's name
    // directly followed by the kind, so Pixel Forge's crash and its freeze are two groups. The
    // counts, 2 and six times 1, add up to the 8 reports found.
    for (const CrashGroup &g : CrashReports::group(reports))
        lines << QStringLiteral("%1 %2 | %3 | %4")
                     .arg(g.id())
                     .arg(g.reports.size())
                     .arg(g.explanation().confidence, g.explanation().cause);
    EXPECT_EQ(
        lines,
        QStringList({
            "Starfall TacticsCrash 2 | Likely | Starfall Tactics read memory it shouldn't (a bug in the app or a "
            "plugin it loads).",
            "Pixel ForgeCrash 1 | Likely | Pixel Forge stopped itself on purpose after hitting an error it couldn't "
            "handle (often a missing file or bad setting).",
            "mds_storesToo much CPU/memory/disk 1 | Unsure | mds_stores is part of macOS, not an app you installed. "
            "macOS restarts it by itself; it was only reported for heavy use.",
            "Pixel ForgeFreeze 1 | Likely | Pixel Forge stopped responding and was closed (or you force-quit it).",
            "macOSKernel panic 1 | Unsure from one report | The whole Mac restarted because the system kernel hit an "
            "error. "
            "Common causes: a driver or kernel extension (kext), faulty RAM or storage, overheating, or on a "
            "Hackintosh the "
            "bootloader setup. The report names: com.grindlabs.driver.ProPadHID, net.soundweave.VirtualAudioDevice.",
            "WindowServerFreeze 1 | Unsure | WindowServer is part of macOS, not an app you installed. macOS restarts "
            "it by itself.",
            "Quarry LauncherCrash 1 | Unsure | macOS closed Quarry Launcher: its code signature didn't check out, or "
            "it ran out of memory.",
        }));
    // The groups above already prove that a panic and a Pixel Forge crash are among the reports,
    // so both conditions are met at least once.
    for (const CrashReport &r : reports) {
        if (r.kind == CrashReport::Kind::Panic) {
            EXPECT_EQ(r.exception, "panic(cpu 2 caller 0xfffffe0024d8b1f0): \"AppleUSBHostController: command timed "
                                   "out for port 3 (provider: XHC0)\" @AppleUSBHostController.cpp:2107");
        }
        if (r.app == "Pixel Forge" && r.kind == CrashReport::Kind::Crash) {
            EXPECT_EQ(r.exception, "EXC_CRASH / SIGABRT");
        }
    }
    EXPECT_TRUE(CrashReports::scan(1).size() < reports.size());
}

TEST(CrashesOnSimulatedMac, EveryFixtureForm)
{
    // The older text forms among the fixtures, read from a report folder of their own.
    SimMac mac;
    const QString folder = mac.home() + "/Library/Logs/DiagnosticReports";
    // Takes out the reports the simulated Mac ships with, so that only fixtures are counted. The
    // folder itself goes too and has to be made again, since QFile::copy creates no folders.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QDir fixtures(QStringLiteral(ZORVEK_FIXTURES "/DiagnosticReports"));
    for (const QString &name : fixtures.entryList(QDir::Files))
        QFile::copy(fixtures.filePath(name), folder + "/" + name);
    QMap<QString, QString> kinds;
    // Names the folder, the reach and the current time itself. The reach is wide because the
    // fixtures bear dates from 2023 on and would drop out of a short one.
    for (const CrashReport &r : CrashReports::scan({folder}, 36500, QDateTime::currentDateTimeUtc()))
        kinds.insert(r.id.mid(folder.size() + 1),
                     CrashReport::title(r.kind) + " " + r.app + " " + r.exception.value_or("-"));
    EXPECT_EQ(kinds.value("Pixel Forge_2023-12-02-193344_Alexs-MacBook-Pro.crash"), "Crash Pixel Forge -");
    EXPECT_EQ(kinds.value("Starfall Tactics_2024-06-03-224511_Alexs-MacBook-Pro.hang"), "Freeze Starfall Tactics -");
    EXPECT_EQ(kinds.value("Chatterbox Helper_2024-06-08-141502_Alexs-MacBook-Pro.wakeups_resource.ips"),
              "Too much CPU/memory/disk Chatterbox Helper -");
    EXPECT_EQ(kinds.value("Kernel_2023-11-20-171203_Sams-iMac.panic"),
              "Kernel panic macOS panic(cpu 6 caller 0xffffff8012a4c6de): Kernel trap at 0xffffff7f9b3c1a25, type "
              "14=page fault, registers:");
    // As many entries as files: a fixture that the scan skipped would leave the map one short.
    EXPECT_EQ(kinds.size(), fixtures.entryList(QDir::Files).size());
}

} // namespace
