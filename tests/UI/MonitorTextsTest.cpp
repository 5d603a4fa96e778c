// The System Monitor's texts, made without a scene: the four metric cards, the
// Thermals card, the uptime, and the health score, This Mac and optimization cards.
#include "HealthScoreTexts.h"
#include "MetricTexts.h"
#include "OptimizationTexts.h"
#include "ReadingTexts.h"
#include "SensorTexts.h"
#include "Theme.h"
#include "ThisMacTexts.h"
#include "UptimeText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The tests hand small hand-made inputs to functions that turn readings into text and compare the
// results, so no wait or event loop is involved. Many numbers sit on a boundary, because the texts
// follow different rules: some round halves up, some use printf's rounding of exact halves to the
// even neighbour, and some just cut the fraction. Several tests go on changing one object step by
// step, so an expectation can depend on fields set further up. This helper and the next fill in
// the few fields the texts need and leave the others at their defaults.
SystemProfile profile(const QString &cpu, int cores = 10, int memoryGB = 16)
{
    SystemProfile p;
    p.cpu = cpu;
    p.cores = cores;
    p.memoryGB = memoryGB;
    return p;
}

// The id is derived from the title, so items with distinct titles get distinct ids; the summary
// texts show the title.
HealthItem item(const QString &title, HealthItem::Status status)
{
    HealthItem i;
    i.id = title.toLower();
    i.title = title;
    i.status = status;
    return i;
}

} // namespace

TEST(MetricTexts, CpuCardRoundsHalvesUpAndShowsTheSplitOrTheLoad)
{
    struct Case
    {
        double cpu;
        std::optional<double> p, e;
        double load1;
        const char *value;
        const char *secondary;
    };
    // The big number rounds halves up: 0.5 gives 1, where half-to-even would give 0. The split
    // uses printf's rule, so 12.5 gives 12 and 0.5 gives 0. With one of the two loads missing, the
    // split still appears and the missing one reads 0 %; with both missing, the load average takes
    // its place.
    const Case cases[] = {
        {49.5, 34.4, 12.6, 0, "50", "P 34% · E 13%"},
        {49.4, std::nullopt, std::nullopt, 2.349, "49", "load 2.35"},
        {0.5, 20.0, std::nullopt, 0, "1", "P 20% · E 0%"},
        // printf's %.0f gives an exact half to the even neighbour.
        {99.5, 12.5, 0.5, 0, "100", "P 12% · E 0%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        SystemSnapshot s;
        s.cpuPercent = c.cpu;
        s.performancePercent = c.p;
        s.efficiencyPercent = c.e;
        s.load1 = c.load1;
        // The history is passed separately from the snapshot and must come out unchanged as the
        // card's samples; the 12 cores become the badge.
        const MetricTexts::Card card = MetricTexts::cpu(s, {1, 2}, profile("Apple M3 Pro", 12));
        EXPECT_EQ(card.value, c.value);
        EXPECT_EQ(card.unit, "%");
        EXPECT_EQ(card.secondary, QString::fromUtf8(c.secondary));
        EXPECT_EQ(card.badge, "12 THREADS");
        EXPECT_EQ(card.detail, "Apple M3 Pro");
        EXPECT_EQ(card.accent, "live");
        EXPECT_EQ(card.samples, (QList<double>{1, 2}));
        EXPECT_EQ(card.scale, 100);
    }
}

TEST(MetricTexts, GpuCardWithAndWithoutAReading)
{
    HardwareDetails hw;
    hw.gpuName = "AMD Radeon Pro 5500M";
    hw.vram = "8 GB";
    hw.metal = "Metal 3";
    SystemSnapshot s;
    // The GPU value is cut, not rounded: 37.9 shows as 37, where the CPU card would show 38.
    s.gpuPercent = 37.9;
    MetricTexts::Card card = MetricTexts::gpu(s, {37.9}, hw);
    EXPECT_EQ(card.value, "37");
    EXPECT_EQ(card.unit, "%");
    EXPECT_EQ(card.badge, "8 GB VRAM");
    EXPECT_EQ(card.secondary, "Metal 3");
    // The detail drops the vendor word from "AMD Radeon Pro 5500M".
    EXPECT_EQ(card.detail, "Radeon Pro 5500M");
    EXPECT_EQ(card.accent, std::nullopt);

    // No reading and no video memory figure: the dash alone, the note, no chart.
    hw.vram.reset();
    hw.metal.reset();
    // With the reading gone the unit goes too, so no "%" stands behind the dash, and the accent
    // explains why.
    s.gpuPercent.reset();
    card = MetricTexts::gpu(s, {}, hw);
    EXPECT_EQ(card.value, "\u2014");
    EXPECT_EQ(card.unit, "");
    EXPECT_EQ(card.badge, "");
    EXPECT_EQ(card.secondary, "");
    EXPECT_EQ(card.accent, "not reported");
    EXPECT_TRUE(card.samples.isEmpty());
}

TEST(MetricTexts, MemoryCardFreeAmountPercentAndSticks)
{
    struct Case
    {
        double used, total;
        QStringList sticks;
        std::optional<QString> speed;
        const char *badge, *value, *secondary, *detail;
        std::optional<QString> accent;
    };
    // The percentage is not capped but the free amount is: 17.2 of 16 gives 108 and 0.0 GB free. A
    // total of 0 gives 0 percent instead of a division. The badge cuts the total, so 16.5 reads
    // 16, yet the percentage uses the full figure: 12.25 / 16.5 is 74.2, shown as 74. The free
    // 4.25 is an exact half and becomes 4.2.
    const Case cases[] = {
        {12.34, 16, {"8 GB", "8 GB"}, "3200 MHz", "12.3 GB / 16 GB", "77", "3.7 GB free", "3200 MHz", "2 sticks"},
        {17.2, 16, {"16 GB"}, std::nullopt, "17.2 GB / 16 GB", "108", "0.0 GB free", "16 GB", "1 stick"},
        {4, 0, {}, std::nullopt, "4.0 GB / 0 GB", "0", "0.0 GB free", "16 GB", std::nullopt},
        // An exact half: printf keeps 12.25 at 12.2 (QML's toFixed would say 12.3); 8.5 of 17 is 50 %.
        {12.25, 16.5, {}, std::nullopt, "12.2 GB / 16 GB", "74", "4.2 GB free", "16 GB", std::nullopt},
        {8.5, 17, {}, std::nullopt, "8.5 GB / 17 GB", "50", "8.5 GB free", "16 GB", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.badge);
        SystemSnapshot s;
        s.memoryUsedGB = c.used;
        s.memoryTotalGB = c.total;
        HardwareDetails hw;
        hw.memorySticks = c.sticks;
        hw.memorySpeed = c.speed;
        // The profile's default of 16 GB is what the detail shows when the speed is unknown, even
        // where the snapshot's total is 0 or 17.
        const MetricTexts::Card card = MetricTexts::memory(s, {}, profile("x"), hw);
        EXPECT_EQ(card.badge, c.badge);
        EXPECT_EQ(card.value, c.value);
        EXPECT_EQ(card.secondary, c.secondary);
        EXPECT_EQ(card.detail, c.detail);
        EXPECT_EQ(card.accent, c.accent);
    }
}

TEST(MetricTexts, LatencyCardBeforeAndAfterThePings)
{
    SystemSnapshot s;
    MetricTexts::Card card = MetricTexts::latency(s, {});
    EXPECT_EQ(card.value, "\u2014");
    // Unlike the GPU card, this one keeps its unit next to the dash.
    EXPECT_EQ(card.unit, "ms");
    EXPECT_EQ(card.secondary, "");
    EXPECT_EQ(card.accent, "0% loss");
    EXPECT_EQ(card.scale, 40);
    EXPECT_EQ(card.badge, "1.1.1.1");
    EXPECT_EQ(card.detail, "Cloudflare");

    s.pingMs = 20.5;
    s.jitterMs = 2.5;
    s.lossPercent = 3.3;
    // The scale follows the highest ping of the history, not the latest: 80 × 1.25 is 100.
    card = MetricTexts::latency(s, {12, 80, 20.5});
    // Two rules side by side: the ping's half goes up, 20.5 to 21, while the jitter's goes to the
    // even neighbour, 2.5 to 2.
    EXPECT_EQ(card.value, "21");
    EXPECT_EQ(card.secondary, "2 ms jitter");
    EXPECT_EQ(card.accent, "3% loss");
    EXPECT_EQ(card.scale, 100);

    EXPECT_EQ(ReadingTexts::pingScale({20, 12}), 40);
    // Up to and including 40 the scale stays at 40. Above that it is the peak plus a quarter, so
    // it jumps from 40 to 51 between a peak of 40 and one of 40.8.
    EXPECT_EQ(ReadingTexts::pingScale({40}), 40);
    EXPECT_DOUBLE_EQ(ReadingTexts::pingScale({40.8}), 51);
}

TEST(MetricTexts, VendorWordsAreTrimmedFromNames)
{
    struct Case
    {
        const char *raw, *processor, *graphics;
    };
    // A null column means the name is not tried for that card. The leading "Intel(R)", the "(TM)"
    // and the word "CPU" are dropped, but the "(R)" after Xeon stays. For graphics "AMD" goes, and
    // so does "NVIDIA GeForce" as a whole.
    const Case cases[] = {
        {"Intel(R) Core(TM) i7-8700B CPU @ 3.20GHz", "Core i7-8700B @ 3.20GHz", nullptr},
        {"Intel(R) Core(TM) i9-9980HK CPU", "Core i9-9980HK", nullptr},
        {"Intel(R) Xeon(R) W-3245 CPU", "Xeon(R) W-3245", nullptr},
        {"Apple M2 Max", "Apple M2 Max", "Apple M2 Max"},
        {"AMD Radeon Pro 5500M", nullptr, "Radeon Pro 5500M"},
        {"NVIDIA GeForce GTX 1080", nullptr, "GTX 1080"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        if (c.processor) {
            EXPECT_EQ(MetricTexts::cpu({}, {}, profile(c.raw)).detail, c.processor);
        }
        if (c.graphics) {
            HardwareDetails hw;
            hw.gpuName = c.raw;
            EXPECT_EQ(MetricTexts::gpu({}, {}, hw).detail, c.graphics);
            // The graphics line is made from cores, memory and Metal version, so a GPU name alone
            // leaves it empty.
            EXPECT_EQ(ThisMacTexts::graphicsLineOf({}, hw), "");
        }
    }
}

TEST(SensorTexts, ReadingsThrottlingAndChartLabel)
{
    EXPECT_EQ(SensorTexts::temperature(61.5), "62");
    // Temperatures are rounded, 61.5 to 62, while watts and fan speeds below are cut: 12.9 to 12
    // and 1834.9 to 1834.
    EXPECT_EQ(SensorTexts::temperature(61.4), "61");
    EXPECT_EQ(SensorTexts::temperatureUnit(61.5), "°C");
    EXPECT_EQ(SensorTexts::temperature(std::nullopt), "\u2014");
    EXPECT_EQ(SensorTexts::temperatureUnit(std::nullopt), "");
    EXPECT_EQ(SensorTexts::watts(12.9), "12");
    EXPECT_EQ(SensorTexts::fanSpeed(1834.9), "1834 rpm");
    // Positions count from 0, names from 1.
    EXPECT_EQ(SensorTexts::fanName(0), "Fan 1");
    // The flag tells whether the sensors could be opened, which separates a Mac that hides them
    // from one that reports no fans.
    EXPECT_EQ(SensorTexts::noFans(false), "This Mac doesn't expose its sensors.");
    EXPECT_EQ(SensorTexts::noFans(true), "No fans reported (fanless Mac or not exposed).");

    const QColor accent = Theme::role(Palette::accent);
    const struct
    {
        ThermalState::Level level;
        const char *text;
        // The colour changes between Fair and Serious: being warm keeps the accent, actual
        // throttling takes the medium colour.
        QColor colour;
    } levels[] = {
        {ThermalState::Nominal, "No throttling", accent},
        {ThermalState::Fair, "Warm", accent},
        {ThermalState::Serious, "Throttling", Theme::medium()},
        {ThermalState::Critical, "Heavy throttling", Theme::medium()},
    };
    for (const auto &l : levels) {
        EXPECT_EQ(SensorTexts::throttling(l.level), l.text);
        EXPECT_EQ(SensorTexts::throttlingColor(l.level), l.colour);
    }
    // A level outside the four above gives an empty text.
    EXPECT_EQ(SensorTexts::throttling(7), "");

    // 60 points, one per heavy tick of every 2 s.
    EXPECT_EQ(SensorTexts::chartLabel(), "Hottest sensor · last 2 minutes");
}

TEST(UptimeText, HoursAndMinutesUnderADayThenDaysAndHours)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {0, "0h 0m"}, {59.9, "0h 0m"}, {3599, "0h 59m"}, {18420, "5h 7m"}, {86399, "23h 59m"},
        {86400, "1d 0h"}, {90061, "1d 1h"}, {273600, "3d 4h"},
    };
    // Fractions of a minute are cut: 59.9 s is still 0m. 18420 is 5 × 3600 + 420, so 5h 7m. From
    // 86400 on the minutes are dropped: 90061 is one day, one hour and 61 seconds, shown as 1d 1h.
    for (const auto &c : cases)
        EXPECT_EQ(UptimeText::of(c.seconds), c.text) << c.seconds;
}

TEST(HealthScoreTexts, SummaryVerdictAndAttention)
{
    using S = HealthItem::Status;
    HealthReport none;
    EXPECT_EQ(HealthScoreTexts::verdictOf(none), "Checking");
    EXPECT_EQ(HealthScoreTexts::summaryOf(none), "Running checks…");
    // Nothing checked yet: the line says so rather than that all is well.
    EXPECT_EQ(HealthScoreTexts::attentionOf(none), "The checks are still running");

    // Items exist but none was measured. The verdict stays at "Checking" because nothing can be
    // scored, while the attention line, which asks for problems, finds none.
    HealthReport unmeasured;
    unmeasured.items = {item("Disk", S::NotMeasured), item("Battery", S::NotMeasured)};
    EXPECT_EQ(HealthScoreTexts::verdictOf(unmeasured), "Checking");
    EXPECT_EQ(HealthScoreTexts::summaryOf(unmeasured), "0 of 0 checks passed, 2 not measured (left out of the score).");
    EXPECT_EQ(HealthScoreTexts::attentionOf(unmeasured), "Everything checks out");

    HealthReport mixed;
    // Seven passes, two warnings and two unmeasured items: the 9 in the summary is the 11 items
    // less the two unmeasured.
    for (int i = 0; i < 7; ++i)
        mixed.items << item(QStringLiteral("P%1").arg(i), S::Pass);
    mixed.items << item("A", S::Warn) << item("Off", S::NotMeasured) << item("B", S::Warn)
                << item("Off2", S::NotMeasured);
    EXPECT_EQ(HealthScoreTexts::summaryOf(mixed), "7 of 9 checks passed, 2 not measured (left out of the score).");
    // Problems are listed by title in the order of the report; the unmeasured items between them
    // are skipped.
    EXPECT_EQ(HealthScoreTexts::attentionOf(mixed), "2 things to look at: A, B");
    EXPECT_EQ(HealthScoreTexts::verdictOf(mixed), mixed.verdict());

    HealthReport one;
    // A failure is something to look at just as a warning is, and a single one takes the singular.
    one.items = {item("Disk", S::Pass), item("Startup disk almost full", S::Fail)};
    EXPECT_EQ(HealthScoreTexts::attentionOf(one), "1 thing to look at: Startup disk almost full");

    HealthReport all;
    for (int i = 0; i < 11; ++i)
        all.items << item(QStringLiteral("P%1").arg(i), S::Pass);
    // With nothing unmeasured the second half of the sentence disappears.
    EXPECT_EQ(HealthScoreTexts::summaryOf(all), "11 of 11 checks passed.");
}

TEST(ThisMacTexts, CoreGraphicsMemoryAndSystemLines)
{
    SystemProfile intel = profile("Intel(R) Core(TM) i9-9980HK CPU", 16, 32);
    HardwareDetails hw;
    hw.physicalCores = 8;
    hw.baseGHz = 2.4;
    // The profile's `cores` counts threads, 16 here; the 8 real cores come from the hardware
    // details.
    EXPECT_EQ(ThisMacTexts::coreLine(intel, hw), "8 cores · 16 threads · 2.4 GHz base");
    hw.baseGHz.reset();
    EXPECT_EQ(ThisMacTexts::coreLine(intel, hw), "8 cores · 16 threads");
    // On this Intel profile an efficiency count of 0 reads like no count at all, so the line keeps
    // its form.
    intel.efficiencyCores = 0;
    EXPECT_EQ(ThisMacTexts::coreLine(intel, hw), "8 cores · 16 threads");
    EXPECT_EQ(ThisMacTexts::memorySize(intel), "32 GB RAM");

    SystemProfile silicon = profile("Apple M3 Pro", 12, 18);
    silicon.isAppleSilicon = true;
    silicon.performanceCores = 8;
    silicon.efficiencyCores = 4;
    // On Apple silicon the line comes from the profile's two core counts; the 8 physical cores
    // still set in `hw` are not used.
    EXPECT_EQ(ThisMacTexts::coreLine(silicon, hw), "8 performance + 4 efficiency cores");
    silicon.performanceCores.reset();
    // A missing performance count reads as 0 instead of changing the line's form.
    EXPECT_EQ(ThisMacTexts::coreLine(silicon, hw), "0 performance + 4 efficiency cores");
    EXPECT_EQ(ThisMacTexts::memorySize(silicon), "18 GB unified memory");

    HardwareDetails gpu;
    gpu.gpuCores = 10;
    gpu.metal = "Metal 3";
    // Without a video memory figure this Apple silicon Mac says "unified memory"; once `vram` is
    // set, that figure takes its place.
    EXPECT_EQ(ThisMacTexts::graphicsLineOf(silicon, gpu), "10-core GPU · unified memory · Metal 3");
    gpu.vram = "8 GB";
    EXPECT_EQ(ThisMacTexts::graphicsLineOf(silicon, gpu), "10-core GPU · 8 GB VRAM · Metal 3");
    EXPECT_EQ(ThisMacTexts::graphicsLineOf(intel, HardwareDetails()), "");

    const struct
    {
        QStringList sticks;
        std::optional<QString> speed, type;
        const char *line;
    } memory[] = {
        {{"8 GB", "8 GB"}, "2667 MHz", "DDR4", "2× 8 GB · 2667 MHz · DDR4"},
        {{"8 GB", "4 GB"}, std::nullopt, "RAM", "8 GB + 4 GB"},
        {{}, std::nullopt, "LPDDR5", "LPDDR5"},
        {{}, std::nullopt, std::nullopt, "Reading…"},
        {{}, std::nullopt, "RAM", "Reading…"},
    };
    // Equal sticks are grouped as "2× 8 GB", different ones are joined with a plus. The bare type
    // "RAM" says nothing new and is left out, so when it is the sole entry the line reads
    // "Reading…", just as with no data.
    for (const auto &m : memory) {
        HardwareDetails d;
        d.memorySticks = m.sticks;
        d.memorySpeed = m.speed;
        d.memoryType = m.type;
        EXPECT_EQ(ThisMacTexts::memorySub(d), m.line) << m.line;
    }

    // Before the hardware is read: an empty build, then the model.
    SystemProfile studio;
    studio.model = "Mac14,13";
    // The two spaces after "Build" are what remains around the empty build number.
    EXPECT_EQ(ThisMacTexts::systemLineOf(studio, HardwareDetails()), "Build  · Mac14,13");
}

TEST(OptimizationTexts, CountsShareAndButtonLabel)
{
    using C = OptimizationTexts::Counts;
    C none;
    EXPECT_EQ(OptimizationTexts::appliedOf(none), "0 of 0 tweaks applied");
    // No items must give 0 instead of dividing by zero.
    EXPECT_EQ(OptimizationTexts::shareOf(none), "0.0%");
    EXPECT_EQ(OptimizationTexts::fractionOf(none), 0);
    EXPECT_EQ(OptimizationTexts::pendingOf(none), "0 recommended tweaks not applied yet");
    EXPECT_EQ(OptimizationTexts::applyLabelOf(none), "Apply Recommended (0 tweaks)");

    C some;
    some.items = 40;
    some.applied = 12;
    some.pending = 1;
    // 12 of 40 is 0.3; the fraction keeps that value and the share prints it as a percentage with
    // one decimal.
    EXPECT_EQ(OptimizationTexts::shareOf(some), "30.0%");
    EXPECT_DOUBLE_EQ(OptimizationTexts::fractionOf(some), 0.3);
    // A count of 1 takes the singular, here and on the button.
    EXPECT_EQ(OptimizationTexts::pendingOf(some), "1 recommended tweak not applied yet");
    EXPECT_EQ(OptimizationTexts::applyLabelOf(some), "Apply Recommended (1 tweak)");
    some.items = 3;
    some.applied = 1;
    EXPECT_EQ(OptimizationTexts::shareOf(some), "33.3%");
    // 1 of 8 is 12.5 exactly: printf's one decimal keeps it.
    some.items = 8;
    EXPECT_EQ(OptimizationTexts::shareOf(some), "12.5%");

    // The version is stored without a prefix; the text adds the "V".
    some.version = "1.0.0";
    EXPECT_EQ(OptimizationTexts::versionOf(some), "ZORVEK V1.0.0");
    // Three states, not two: an empty optional means the Mac has no such mode, which must not read
    // as "Off".
    EXPECT_EQ(OptimizationTexts::lowPowerModeOf(std::nullopt), "Not on this Mac");
    EXPECT_EQ(OptimizationTexts::lowPowerModeOf(true), "On");
    EXPECT_EQ(OptimizationTexts::lowPowerModeOf(false), "Off");
}
