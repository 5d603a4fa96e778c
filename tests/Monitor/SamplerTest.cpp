// The sampler's schedule and arithmetic over a fake Mac, driven by direct tick calls.
#include "Monitor/SystemSampler.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Ticks = SystemSampler::Ticks;

// A Mac whose readings the test sets between ticks.
struct FakeMac
{
    // Raw counters since start, as busy and total. The sampler works on the difference between two
    // ticks, so tests set absolute values here.
    Ticks ticks;
    QList<Ticks> cores;
    double memoryGB = 4;
    std::optional<double> gpu = 30;
    // In order: CPU temperature, GPU temperature, fans and system watts.
    SensorReading sensors{60.0, 50.0, {}, 20.0};
    QList<std::optional<double>> pings; // answered in order, then failures
    bool window = false;
    // Counts of reader calls, by which tests tell a value carried forward from one read again.
    int perCoreReads = 0, gpuReads = 0, sensorReads = 0, pingsSent = 0;

    // The readers hold a pointer to this object, so it must stay in place and outlive the sampler
    // that uses them.
    SystemSampler::Readers readers()
    {
        SystemSampler::Readers r;
        r.cpuTicks = [this] { return ticks; };
        r.perCoreTicks = [this] { ++perCoreReads; return cores; };
        r.memoryUsedGB = [this] { return memoryGB; };
        r.gpuUtilization = [this] { ++gpuReads; return gpu; };
        r.sensors = [this] { ++sensorReads; return sensors; };
        r.loadAverages = [] { return std::array<double, 3>{1.5, 1.0, 0.5}; };
        // Once the list is used up each ping fails, but it is still counted, so pingsSent is the
        // number of attempts and not of prepared answers.
        r.ping = [this](const QString &) { return pingsSent < pings.size() ? pings[pingsSent++] : (++pingsSent, std::nullopt); };
        r.thermal = [] { return ThermalState::Fair; };
        r.uptime = [] { return 3600.0; };
        // In bytes. Against these 16 GB the default 4 GB in use is 25 percent.
        r.physicalMemory = [] { return 16.0 * 1024 * 1024 * 1024; };
        r.windowVisible = [this] { return window; };
        return r;
    }
};

class Sampler : public ::testing::Test
{
protected:
    // Waits after each sample, so the tick's results, a ping included, are in the snapshot before
    // the next one begins.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            sampler.sample();
            sampler.waitForWork();
        }
    }

    // Member order matters. QCoreApplication keeps references to argc and argv, and the sampler
    // uses the readers of mac, so each must be declared before its user; destruction then runs in
    // the reverse order.
    int argc = 1;
    char name[8] = "sampler";
    char *argv[1] = {name};
    QCoreApplication app{argc, argv};
    FakeMac mac;
    SystemSampler sampler{mac.readers()};
};

QList<Ticks> cores(int n, quint64 busy, quint64 total)
{
    return QList<Ticks>(n, Ticks{busy, total});
}

} // namespace

// Odd ticks are heavy and read the GPU and sensors; even ticks are light. A CPU percentage needs
// two sets of counters, so the first tick adds no CPU point.
TEST_F(Sampler, FirstTickIsHeavyAndSetsNoCpuPercent)
{
    mac.ticks = {100, 1000};
    tick();
    EXPECT_EQ(mac.gpuReads, 1);
    EXPECT_EQ(mac.sensorReads, 1);
    EXPECT_EQ(sampler.snapshot().cpuPercent, 0);
    EXPECT_TRUE(sampler.cpuHistory().isEmpty());
    EXPECT_EQ(sampler.memoryHistory(), QList<double>{25.0});
    EXPECT_EQ(sampler.gpuHistory(), QList<double>{30.0});
    EXPECT_EQ(sampler.tempHistory(), QList<double>{60.0});
    EXPECT_EQ(sampler.snapshot().memoryTotalGB, 16.0);
    EXPECT_EQ(sampler.snapshot().thermal, ThermalState::Fair);
    EXPECT_EQ(sampler.snapshot().load1, 1.5);

    // The light tick carries the GPU and sensors forward without reading them.
    mac.ticks = {150, 1100};
    // Changed on purpose before a light tick: a stray read would show up as 80 in the snapshot.
    mac.gpu = 80;
    mac.sensors = {};
    tick();
    EXPECT_EQ(mac.gpuReads, 1);
    EXPECT_EQ(mac.sensorReads, 1);
    EXPECT_EQ(sampler.snapshot().gpuPercent, 30.0);
    EXPECT_EQ(sampler.snapshot().sensors.cpuTemp, 60.0);
    // 50 busy of 100 ticks between (100, 1000) and (150, 1100).
    EXPECT_EQ(sampler.cpuHistory(), QList<double>{50.0});
    EXPECT_EQ(sampler.gpuHistory().size(), 1);
    EXPECT_EQ(sampler.tempHistory().size(), 1);

    // A heavy tick without a GPU reading leaves it absent and adds no point; 0 % is a reading.
    mac.gpu.reset();
    tick();
    EXPECT_FALSE(sampler.snapshot().gpuPercent);
    EXPECT_EQ(sampler.gpuHistory().size(), 1);
    EXPECT_TRUE(sampler.tempHistory().size() == 1); // no hottest in an empty reading
    mac.gpu = 0;
    // Tick 4 is light and tick 5 heavy, so just one point is added.
    tick(2);
    EXPECT_EQ(sampler.gpuHistory(), (QList<double>{30.0, 0.0}));
}

TEST_F(Sampler, CpuPercentOverTickCounters)
{
    // No percent means that the pair of counters must be rejected: no history point, and the
    // snapshot's value left as it was.
    struct Case { const char *what; Ticks before, after; std::optional<double> percent; };
    // Identical counters must give 0 without a division by zero. In the idle case busy gains 200
    // while total gains 100, so idle falls from 900 to 800, although both stored counters rise.
    const QList<Case> cases = {
        {"busy share of the interval", {100, 1000}, {150, 1100}, 50.0},
        {"identical counters", {100, 1000}, {100, 1000}, 0.0},
        {"busy went backwards", {500, 1000}, {400, 1100}, std::nullopt},
        {"total went backwards (a CPU gone offline)", {500, 5000}, {520, 4000}, std::nullopt},
        {"idle went backwards", {100, 1000}, {300, 1100}, std::nullopt},
        {"counters reset", {1u << 31, 1ull << 40}, {10, 100}, std::nullopt},
    };
    for (const Case &c : cases) {
        FakeMac fake;
        SystemSampler s(fake.readers());
        fake.ticks = c.before;
        s.sample();
        s.waitForWork();
        fake.ticks = c.after;
        s.sample();
        s.waitForWork();
        if (c.percent) {
            EXPECT_EQ(s.cpuHistory(), QList<double>{*c.percent}) << c.what;
            EXPECT_EQ(s.snapshot().cpuPercent, *c.percent) << c.what;
        } else {
            EXPECT_TRUE(s.cpuHistory().isEmpty()) << c.what;
            EXPECT_EQ(s.snapshot().cpuPercent, 0) << c.what;
        }
        // The tick after a bad one counts from the new counters.
        fake.ticks = {c.after.busy + 10, c.after.total + 40};
        s.sample();
        s.waitForWork();
        // 10 busy of 40 ticks is 25 percent. This requires the rejected counters to have been
        // stored as the new baseline; with the old one kept, the cases after a reset would go on
        // failing.
        EXPECT_EQ(s.cpuHistory().last(), 25.0) << c.what;
    }
}

TEST_F(Sampler, EfficiencyAndPerformanceSplit)
{
    // 12 CPUs; the first four gain 10 busy of 40 ticks, the others 30 of 40.
    QList<Ticks> before = cores(12, 100, 1000), after = before;
    for (int i = 0; i < 12; ++i)
        after[i] = {before[i].busy + (i < 4 ? 10 : 30), before[i].total + 40};
    struct Case { int efficiency; std::optional<double> e, p; };
    // With 11 efficiency cores the group sums its ticks: 4 × 10 + 7 × 30 = 250 busy of 11 × 40 =
    // 440, about 56.8 percent, leaving one core at 75. The values are compared exactly, so the
    // expression is written as busy / total * 100.
    const QList<Case> cases = {
        {4, 25.0, 75.0},
        {11, 250.0 / 440 * 100, 75.0},
        {12, std::nullopt, std::nullopt}, // as many efficiency cores as CPUs
        {20, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        FakeMac fake;
        SystemSampler s(fake.readers());
        s.setEfficiencyCores(c.efficiency);
        fake.cores = before;
        s.sample();
        s.waitForWork();
        // Like the total, the split needs an earlier reading of the cores. The next tick is a
        // light one and still yields it, so cores are read on light ticks too.
        EXPECT_FALSE(s.snapshot().efficiencyPercent) << "no split on the first per-core tick";
        fake.cores = after;
        s.sample();
        s.waitForWork();
        EXPECT_EQ(s.snapshot().efficiencyPercent, c.e) << c.efficiency;
        EXPECT_EQ(s.snapshot().performancePercent, c.p) << c.efficiency;
    }
}

TEST_F(Sampler, SplitSkipsCoreGroupsWhoseCountersWentBack)
{
    sampler.setEfficiencyCores(4);
    mac.cores = cores(12, 100, 1000);
    tick();
    // All cores gain 10 busy of 40 ticks, 25 percent, before one is spoiled.
    mac.cores = cores(12, 110, 1040);
    mac.cores[1] = {90, 1040}; // an efficiency core's busy count went backwards
    tick();
    // One bad core voids its whole group, since a sum without it would be misleading; the other
    // group is judged by itself and keeps its value.
    EXPECT_FALSE(sampler.snapshot().efficiencyPercent);
    EXPECT_EQ(sampler.snapshot().performancePercent, 25.0);

    mac.cores.removeLast(); // a CPU went offline
    // With 11 cores now and 12 before, the lists cannot be compared core by core, so neither group
    // gets a value.
    tick();
    EXPECT_FALSE(sampler.snapshot().efficiencyPercent);
    EXPECT_FALSE(sampler.snapshot().performancePercent);
}

// No efficiency-core count is set here, so the per-core reader is not called at all, neither on
// heavy nor on light ticks.
TEST_F(Sampler, NoSplitReadsNoPerCoreCounters)
{
    mac.cores = cores(12, 100, 1000);
    tick(4);
    EXPECT_EQ(mac.perCoreReads, 0);
    EXPECT_FALSE(sampler.snapshot().efficiencyPercent);
    EXPECT_FALSE(sampler.snapshot().performancePercent);
}

TEST_F(Sampler, HistoriesKeepTheLastSixtyPoints)
{
    // Each tick has its own memory value, so the ends show which point was dropped: 61 points go
    // in, 0.1 GB falls out, and the history runs from 0.2 GB (1.25 percent) to 6.1 GB (38.125
    // percent).
    for (int i = 1; i <= 61; ++i) {
        mac.memoryGB = i / 10.0;
        tick();
    }
    ASSERT_EQ(sampler.memoryHistory().size(), 60);
    EXPECT_DOUBLE_EQ(sampler.memoryHistory().first(), 0.2 / 16 * 100);
    EXPECT_DOUBLE_EQ(sampler.memoryHistory().last(), 6.1 / 16 * 100);
}

TEST_F(Sampler, PingsOnEvenTicksOneAtATime)
{
    mac.pings = {20.0, 30.0};
    // Four ticks before any result comes back: the ping of tick 2 is still in
    // flight at tick 4, so only one is sent.
    for (int i = 0; i < 4; ++i)
        sampler.sample();
    // Results reach the sampler here and not inside sample, which is why the ping stays in flight
    // through the loop above.
    sampler.waitForWork();
    EXPECT_EQ(mac.pingsSent, 1);
    EXPECT_EQ(sampler.pingResults().size(), 1);
    EXPECT_FALSE(sampler.pinging());
    tick(); // tick 5: heavy, no ping
    EXPECT_EQ(mac.pingsSent, 1);
    tick(); // tick 6
    EXPECT_EQ(mac.pingsSent, 2);
    EXPECT_EQ(sampler.pingHistory(), (QList<double>{20.0, 30.0}));
}

// Loss is the share of failures among the kept results. Jitter is the mean absolute difference
// between successive replies, over the last ten replies, and needs at least two. A failure adds no
// history point and leaves the last reply time in place.
TEST_F(Sampler, LossAndJitterOverTheLastResults)
{
    struct Case
    {
        const char *what;
        QList<std::optional<double>> results;
        double loss;
        std::optional<double> jitter;
        std::optional<double> pingMs;
        qsizetype history;
    };
    // Of these 31 results the first falls out of the window, so one failure in 30 is kept. The
    // last ten replies are nine of 10 and one of 14: a single step of 4 over nine pairs, 4/9. The
    // failure takes no place among the ten.
    QList<std::optional<double>> thirtyThenFailure(30, 10.0);
    thirtyThenFailure[29] = 14.0;
    thirtyThenFailure << std::nullopt;
    QList<std::optional<double>> fifteen;
    // From the sixth on the replies alternate between 14 and 10, so each step is 4. Were one of
    // the 100s still in the window, the jump of 86 would raise the mean.
    for (int i = 0; i < 15; ++i)
        fifteen << (i < 5 ? 100.0 : 10.0 + (i % 2) * 4); // the first five are outside the jitter window
    // For 20, 30, 25 the steps are 10 and 5, a jitter of 7.5.
    const QList<Case> cases = {
        {"three replies", {20.0, 30.0, 25.0}, 0, 7.5, 25.0, 3},
        {"one reply", {20.0}, 0, std::nullopt, 20.0, 1},
        {"a failure keeps the last reply", {20.0, std::nullopt}, 50, std::nullopt, 20.0, 1},
        {"thirty replies then a failure", thirtyThenFailure, 100.0 / 30, 4.0 / 9, 14.0, 30},
        {"only the last ten replies count", fifteen, 0, 4.0, 10.0, 15},
        {"only failures", {std::nullopt, std::nullopt}, 100, std::nullopt, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        FakeMac fake;
        fake.pings = c.results;
        SystemSampler s(fake.readers());
        // Pings go out on even ticks, so it takes two ticks for each result.
        for (qsizetype i = 0; i < c.results.size() * 2; ++i) {
            s.sample();
            s.waitForWork();
        }
        EXPECT_NEAR(s.snapshot().lossPercent, c.loss, 1e-9) << c.what;
        EXPECT_EQ(s.snapshot().jitterMs.has_value(), c.jitter.has_value()) << c.what;
        // Guarded because the presence check above does not stop the test, and an empty optional
        // must not be read.
        if (c.jitter && s.snapshot().jitterMs) {
            EXPECT_NEAR(*s.snapshot().jitterMs, *c.jitter, 1e-9) << c.what;
        }
        EXPECT_EQ(s.snapshot().pingMs, c.pingMs) << c.what;
        EXPECT_EQ(s.pingHistory().size(), c.history) << c.what;
        EXPECT_LE(s.pingResults().size(), SystemSampler::kPingWindow) << c.what;
    }
}

TEST_F(Sampler, AnnouncesEveryTickOnlyWhileAMainWindowIsVisible)
{
    // Without a visible window the two heavy ticks are announced and the light ones are not, even
    // when a ping has finished. With a window both kinds are, once per tick: the ping of tick 6
    // adds no signal of its own.
    QSignalSpy changed(&sampler, &SystemSampler::changed);
    tick(4); // heavy, light (with a ping), heavy, light
    EXPECT_EQ(changed.count(), 2);
    mac.window = true;
    tick(2);
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(Sampler, StartTwiceMakesOneTimer)
{
    sampler.start();
    sampler.start();
    sampler.waitForWork();
    EXPECT_EQ(sampler.findChildren<QTimer *>().size(), 1);
    // Starting takes one sample at once, and the second call takes none. No event loop runs here,
    // so the timer has not yet added any.
    EXPECT_EQ(sampler.sampleCount(), 1);
    EXPECT_EQ(sampler.findChildren<QTimer *>().value(0)->interval(), 1000);
    EXPECT_TRUE(sampler.findChildren<QTimer *>().value(0)->isActive());
}
