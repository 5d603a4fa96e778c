/*
 * Checks how health readings become a list of items and how the items become a score and a
 * verdict. The readings are filled in by hand, so nothing is measured on the machine running the
 * tests. fine() supplies a Mac without problems; a test changes some readings, passes them to
 * HealthChecks::report() and looks an item up by its id. The score tests skip that step and build
 * a HealthReport straight from statuses.
 */
#include "Monitor/HealthChecks.h"
#include "HealthItems.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Status = HealthItem::Status;
using Readings = HealthChecks::Readings;

// Bytes in one GiB. physicalMemory is given in bytes but memoryUsedGB in these units, so 8 used of
// 16 * kGiB is 50%.
constexpr double kGiB = 1073741824.0;

// Builds a report in which the statuses alone matter; the ids count up from 0 and the texts are
// fillers.
HealthReport withStatuses(const QList<Status> &statuses)
{
    HealthReport r;
    int n = 0;
    for (Status s : statuses)
        r.items.append(HealthItem{QString::number(n++), "t", "d", s, std::nullopt, "i"});
    return r;
}

TEST(HealthReport, ScoreAndVerdict)
{
    const Status P = Status::Pass, W = Status::Warn, F = Status::Fail, N = Status::NotMeasured;
    // Pass counts 100, Warn 50 and Fail 0, averaged over the measured items: five passes, a
    // warning and four failures give 550 / 10 = 55. Healthy is reached at 90, while 83 is still
    // Good; 70 is Good and 67 Needs care; 50 is Needs care and 33 Poor. With nothing measured the
    // score is 0 as well, but the verdict is Checking instead of Poor.
    const struct
    {
        QList<Status> statuses;
        double score;
        const char *verdict;
        int passed;
        int problems;
    } cases[] = {
        {{}, 0, "Checking", 0, 0},
        {{N, N}, 0, "Checking", 0, 0},
        {{W, F, F, F}, 13, "Poor", 0, 4}, // 12.5 rounds away from zero
        {{P, W}, 75, "Good", 1, 1},
        {{W}, 50, "Needs care", 0, 1},
        {{W, N, N}, 50, "Needs care", 0, 1},
        {{P, N, F}, 50, "Needs care", 1, 1},
        {{P, P, P, P, P, P, P, P, P, F}, 90, "Healthy", 9, 1},
        {{P, P, P, P, P, P, P, F, F, F}, 70, "Good", 7, 3},
        {{P, P, P, P, P, W, F, F, F, F}, 55, "Needs care", 5, 5},
        {{P, F, F}, 33, "Poor", 1, 2},
        {{P, P, W}, 83, "Good", 2, 1},       // 83.33…
        {{P, W, W}, 67, "Needs care", 1, 2}, // 66.67…
        {{F}, 0, "Poor", 0, 1},
        {{P, N}, 100, "Healthy", 1, 0},
    };
    for (const auto &c : cases) {
        const HealthReport r = withStatuses(c.statuses);
        EXPECT_EQ(r.score(), c.score) << c.verdict;
        EXPECT_EQ(r.verdict(), c.verdict) << c.score;
        EXPECT_EQ(r.passed(), c.passed);
        EXPECT_EQ(r.problems().size(), c.problems);
        // Items that weren't measured stay in the list but are left out of this count, and so of
        // the average.
        EXPECT_EQ(r.measuredCount(), c.statuses.size() - c.statuses.count(N));
    }
}

// A Mac whose every reading is fine; each case changes one thing.
Readings fine()
{
    Readings r;
    // 200 GB free of 1 TB, in decimal units: 20%.
    r.startupDisk = VolumeCapacity::Capacity{200'000'000'000, 1'000'000'000'000};
    // Text in the layout of diskutil's output; the drive health item is read from its SMART Status
    // line.
    r.diskInfo = "   Protocol:                  Apple Fabric\n   SMART Status:              Verified\n";
    r.sensors.cpuTemp = 52.4;
    r.sensors.gpuTemp = 46.6;
    r.physicalMemory = 16 * kGiB;
    r.memoryUsedGB = 8;
    // Uptime is in seconds, here three days.
    r.uptime = 3 * 86400;
    r.sip = "On";
    // The rate in use equals the best one, so the display has nothing to improve.
    r.displays = {DisplayInfo{1, "Color LCD", 3024, 1964, 120, 120, true}};
    r.battery = BatteryInfo{143, 94.6, "Normal"};
    r.rosetta = true;
    r.hasLowPowerMode = true;
    r.power = {{"lowpowermode", "0"}};
    return r;
}

TEST(HealthChecks, ItemsInTheirFixedOrder)
{
    Readings r = fine();
    // The display's own number goes into the item id, giving display-7 and not display-2, and its
    // item follows the first display's directly.
    r.displays.append(DisplayInfo{7, "LG ULTRAGEAR", 2560, 1440, 60, 144, false});
    EXPECT_EQ(itemIds(HealthChecks::report(r)),
              QStringList({"disk", "smart", "thermal", "memory", "uptime", "gatekeeper", "sip", "display-1",
                           "display-7", "battery", "rosetta", "lowpower"}));

    const HealthReport all = HealthChecks::report(fine());
    EXPECT_EQ(all.score(), 100);
    EXPECT_EQ(all.verdict(), "Healthy");
    // Temperatures are rounded to whole degrees: 52.4 becomes 52 and 46.6 becomes 47.
    EXPECT_EQ(findItem(all, "thermal")->detail, "Cool, no limits · CPU 52 °C · GPU 47 °C");
    EXPECT_EQ(findItem(all, "thermal")->icon, "thermometer.medium");
    // The advice is filled in even though the item passes, so a fix text is no sign of a problem.
    EXPECT_EQ(findItem(all, "lowpower")->fix, "Turn it off while gaming (Tweaks › Power).");
}

TEST(HealthChecks, ItemsLeftOutWhenTheyCannotBeMeasured)
{
    Readings r = fine();
    r.startupDisk.reset();
    // The text is there but has no SMART Status line, which drops the item just as the empty text
    // further down does.
    r.diskInfo = "   Protocol:                  Apple Fabric\n";
    r.displays.clear();
    r.battery.reset();
    r.rosetta.reset();
    EXPECT_EQ(itemIds(HealthChecks::report(r)),
              QStringList({"thermal", "memory", "uptime", "gatekeeper", "sip", "lowpower"}));

    // A total of zero gives no percentage, so the disk item is left out as if there were no
    // reading.
    r.startupDisk = VolumeCapacity::Capacity{100, 0};
    r.diskInfo.clear();
    EXPECT_FALSE(findItem(HealthChecks::report(r), "disk"));
    EXPECT_FALSE(findItem(HealthChecks::report(r), "smart"));
}

// One row of the table: a change applied to fine(), then the item to look up and the detail and
// status it must show.
struct Case
{
    const char *name;
    std::function<void(Readings &)> change;
    const char *id;
    QString detail;
    Status status;
};

TEST(HealthChecks, DetailsAndThresholds)
{
    // Takes decimal gigabytes. The returned lambda runs after this call has ended, so it has to
    // capture the numbers by value.
    const auto disk = [](double freeGB, double totalGB) {
        return [=](Readings &r) {
            r.startupDisk = VolumeCapacity::Capacity{qint64(freeGB * 1e9), qint64(totalGB * 1e9)};
        };
    };
    // Blanks and tabs around the value must be trimmed, and the first SMART Status line must win
    // over the Verified one after it.
    const auto smart = [](const char *value) {
        return [=](Readings &r) {
            r.diskInfo =
                QStringLiteral("   Media Type: Generic\n\n   SMART Status:  \t%1 \t\n   SMART Status: Verified\n")
                    .arg(value);
        };
    };
    const auto display = [](double current, double best) {
        return [=](Readings &r) { r.displays = {DisplayInfo{42, "LG ULTRAGEAR", 2560, 1440, current, best, false}}; };
    };
    // Limits apply to the exact value, while the detail shows a rounded one: 84.9% memory reads
    // 85% and passes, 85% warns, and 13.9 days read as 14 but pass. For the disk, 15% with 60 GB
    // warns and 8% fails, yet 61 GB passes at 5% and 10 GB passes at 15.2%. A memory total of 0
    // gives 0% instead of a division by zero. A display passes when its best rate is 4.9 Hz higher
    // and warns at 5 Hz.
    const Case cases[] = {
        {"60 GB at 15 %", disk(60, 400), "disk", "60 GB free (15%)", Status::Warn},
        {"60 GB at 8 %", disk(60, 750), "disk", "60 GB free (8%)", Status::Fail},
        {"61 GB at 5 %", disk(61, 1220), "disk", "61 GB free (5%)", Status::Pass},
        {"10 GB at 15.2 %", disk(10, 65.8), "disk", "10 GB free (15%)", Status::Pass},
        {"9 GB at 8.1 %", disk(9, 111), "disk", "9 GB free (8%)", Status::Warn},
        {"verified", smart("Verified"), "smart", "Verified", Status::Pass},
        {"not supported", smart("Not Supported"), "smart", "Not Supported", Status::NotMeasured},
        {"failing", smart("Failing"), "smart", "Failing", Status::Fail},
        {"fair",
         [](Readings &r) {
             r.thermal = ThermalState::Fair;
             // Without sensor values the detail is the bare state, with no separators left over.
             r.sensors = {};
         },
         "thermal", "Warm", Status::Pass},
        {"serious",
         [](Readings &r) {
             r.thermal = ThermalState::Serious;
             r.sensors = {};
         },
         "thermal", "Hot, clocks lowered", Status::Warn},
        {"critical",
         [](Readings &r) {
             r.thermal = ThermalState::Critical;
             // Just the GPU value is missing, so the CPU part must still be shown.
             r.sensors.gpuTemp.reset();
         },
         "thermal", "Critical throttling · CPU 52 °C", Status::Fail},
        {"memory missing", [](Readings &r) { r.memoryUsedGB = 0; }, "memory", "0.0 of 16 GB (0%)", Status::NotMeasured},
        {"memory 84.9 %", [](Readings &r) { r.memoryUsedGB = 16 * 0.849; }, "memory", "13.6 of 16 GB (85%)",
         Status::Pass},
        {"memory 85 %", [](Readings &r) { r.memoryUsedGB = 13.6; }, "memory", "13.6 of 16 GB (85%)", Status::Warn},
        {"memory 95 %", [](Readings &r) { r.memoryUsedGB = 15.2; }, "memory", "15.2 of 16 GB (95%)", Status::Fail},
        {"no memory total", [](Readings &r) { r.physicalMemory = 0; }, "memory", "8.0 of 0 GB (0%)", Status::Pass},
        {"half a day", [](Readings &r) { r.uptime = 43200; }, "uptime", "Today", Status::Pass},
        {"1.4 days", [](Readings &r) { r.uptime = 1.4 * 86400; }, "uptime", "1 days ago", Status::Pass},
        {"1.6 days", [](Readings &r) { r.uptime = 1.6 * 86400; }, "uptime", "2 days ago", Status::Pass},
        {"13.9 days", [](Readings &r) { r.uptime = 13.9 * 86400; }, "uptime", "14 days ago", Status::Pass},
        {"14 days", [](Readings &r) { r.uptime = 14 * 86400; }, "uptime", "14 days ago", Status::Warn},
        {"gatekeeper off", [](Readings &r) { r.gatekeeperOn = false; }, "gatekeeper", "Off", Status::Fail},
        {"sip unknown", [](Readings &r) { r.sip = "Unknown"; }, "sip", "Unknown", Status::NotMeasured},
        {"sip custom", [](Readings &r) { r.sip = "Custom"; }, "sip", "Custom", Status::Warn},
        {"sip off", [](Readings &r) { r.sip = "Off"; }, "sip", "Off", Status::Warn},
        {"64.9 Hz best", display(60, 64.9), "display-42", "60 Hz in use at 2560×1440", Status::Pass},
        {"65 Hz best", display(60, 65), "display-42", "60 Hz in use, supports 65 Hz at 2560×1440", Status::Warn},
        {"battery 79.6 %",
         [](Readings &r) {
             r.battery = BatteryInfo{812, 79.6, "Service recommended"};
         },
         "battery", "80% of original capacity · 812 cycles · Service recommended", Status::Warn},
        {"battery 80 %",
         [](Readings &r) {
             r.battery = BatteryInfo{500, 80, "Normal"};
         },
         "battery", "80% of original capacity · 500 cycles · Normal", Status::Pass},
        {"no rosetta", [](Readings &r) { r.rosetta = false; }, "rosetta", "Not installed", Status::Warn},
        {"low power on",
         [](Readings &r) {
             r.power = {{"lowpowermode", "1"}};
         },
         "lowpower", "On", Status::Warn},
        {"low power key missing", [](Readings &r) { r.power = {}; }, "lowpower", "Off", Status::Pass},
        {"low power odd value",
         [](Readings &r) {
             // For this key "1" alone means on; another value reads as Off, just like a missing
             // key.
             r.power = {{"lowpowermode", "2"}};
         },
         "lowpower", "Off", Status::Pass},
        // Pro models with High Power Mode keep it as powermode: 0 automatic, 1 low, 2 high.
        {"power mode low", [](Readings &r) { r.power = {{"powermode", "1"}}; }, "lowpower", "On", Status::Warn},
        {"power mode automatic", [](Readings &r) { r.power = {{"powermode", "0"}}; }, "lowpower", "Off", Status::Pass},
        {"power mode high", [](Readings &r) { r.power = {{"powermode", "2"}}; }, "lowpower", "Off", Status::Pass},
        {"low power mode wins over power mode",
         [](Readings &r) {
             // The two keys disagree here: lowpowermode is consulted first, so its 0 hides the low
             // setting of powermode.
             r.power = {{"lowpowermode", "0"}, {"powermode", "1"}};
         },
         "lowpower", "Off", Status::Pass},
        {"no low power setting",
         [](Readings &r) {
             r.hasLowPowerMode = false;
             // The setting says on, but a Mac without the feature must report it as not measured
             // whatever the key holds.
             r.power = {{"lowpowermode", "1"}};
         },
         "lowpower", "Not on this Mac", Status::NotMeasured},
    };
    for (const Case &c : cases) {
        // New readings for each row, so a change can't carry over into the next one.
        Readings r = fine();
        c.change(r);
        const std::optional<HealthItem> item = findItem(HealthChecks::report(r), c.id);
        // Fatal, because the item is dereferenced below; a missing one ends the test along with
        // the remaining rows.
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->detail, c.detail) << c.name;
        EXPECT_EQ(item->status, c.status) << c.name;
    }
}

TEST(HealthChecks, FixTexts)
{
    Readings r = fine();
    // 143.9 Hz is rounded in the advice, which must say 144 Hz.
    r.displays = {DisplayInfo{3, "LG ULTRAGEAR", 2560, 1440, 60, 143.9, false}};
    const HealthReport report = HealthChecks::report(r);
    EXPECT_EQ(findItem(report, "display-3")->title, "LG ULTRAGEAR refresh rate");
    EXPECT_EQ(findItem(report, "display-3")->fix, "Set it to 144 Hz: System Settings › Displays › Refresh rate (with a "
                                                  "DisplayPort or HDMI 2.1 cable for high refresh).");
    EXPECT_EQ(findItem(report, "disk")->fix,
              "Empty the Trash and remove large downloads; macOS needs free space for swap and updates.");
    EXPECT_EQ(findItem(report, "smart")->title, "Drive health (SMART)");
    EXPECT_EQ(findItem(report, "gatekeeper")->fix, "Turn it back on: sudo spctl --master-enable");
    EXPECT_EQ(findItem(report, "rosetta")->fix, "Install it if you play through CrossOver, Whisky or Steam: "
                                                "softwareupdate --install-rosetta --agree-to-license");
    // The advice to turn the mode off makes no sense on a Mac without it, so the fix must be
    // absent and not merely empty. The report above was built before this change, hence the new
    // one below.
    r.hasLowPowerMode = false;
    EXPECT_EQ(findItem(HealthChecks::report(r), "lowpower")->fix, std::nullopt);
}

} // namespace
