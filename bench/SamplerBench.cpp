// The sampler's own cost on the default simulated Mac: one light and one heavy
// tick (the heavy one with its SMC pass; the ioreg child left out by parsing a
// stored answer) against the floor of reading /proc/stat once, and the share of
// one core the running sampler takes at one tick a second (children excluded).
#include "Monitor/SystemSampler.h"
#include "Platform/SystemRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kIoregAnswer = QStringLiteral(
    "+-o AGXAcceleratorG15X  <class AGXAcceleratorG15X, id 0x1000009a7, registered, matched, active, busy 0 (0 ms), retain 84>\n"
    "    {\n"
    "      \"IOClass\" = \"AGXAcceleratorG15X\"\n"
    "      \"PerformanceStatistics\" = {\"Tiler Utilization %\"=3,\"Renderer Utilization %\"=7,\"Device Utilization %\"=9}\n"
    "      \"model\" = \"Apple M3 Pro\"\n"
    "    }\n");

SystemSampler::Readers withoutChildren()
{
    SystemSampler::Readers r = SystemSampler::Readers::system();
    r.gpuUtilization = [] { return SystemSampler::parseGpuUtilization(kIoregAnswer); };
    return r;
}

// A tick's work: the collection and the apply step's own readings.
void tick(benchmark::State &state, bool heavy)
{
    const SystemSampler::Readers readers = withoutChildren();
    SystemSampler::Capture capture;
    capture.efficiencyCores = 6;
    capture.heavy = heavy;
    capture.lastCoreTicks = SystemSampler::perCoreTicks();
    capture.lastTicks = SystemSampler::cpuTicks();
    for (auto _ : state) {
        SystemSampler::Collected c = SystemSampler::collect(capture, readers);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(readers.thermal());
        benchmark::DoNotOptimize(readers.uptime());
    }
}

} // namespace

static void BM_ReadProcStat(benchmark::State &state)
{
    char buffer[65536];
    for (auto _ : state) {
        const int fd = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
        ::close(fd);
    }
}
BENCHMARK(BM_ReadProcStat)->Unit(benchmark::kMicrosecond);

static void BM_LightTick(benchmark::State &state)
{
    tick(state, false);
}
BENCHMARK(BM_LightTick)->Unit(benchmark::kMicrosecond);

static void BM_HeavyTick(benchmark::State &state)
{
    tick(state, true);
}
BENCHMARK(BM_HeavyTick)->Unit(benchmark::kMicrosecond);

// The running sampler for ZORVEK_BENCH_SECONDS (20 by default): CPU time of
// this process (all its threads, no children) over wall time.
static void BM_SamplerAt1Hz(benchmark::State &state)
{
    const int seconds = qEnvironmentVariableIntValue("ZORVEK_BENCH_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("ZORVEK_BENCH_SECONDS")
                            : 20;
    for (auto _ : state) {
        SystemSampler sampler;
        sampler.setEfficiencyCores(6);
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        QElapsedTimer wall;
        wall.start();
        sampler.start();
        QTimer::singleShot(seconds * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        sampler.waitForWork();
        ::getrusage(RUSAGE_SELF, &after);
        const auto micros = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
        const double cpu = micros(after.ru_utime) - micros(before.ru_utime) + micros(after.ru_stime)
                           - micros(before.ru_stime);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        state.counters["cpu_share_percent"] = cpu / (double(wall.nsecsElapsed()) / 1e3) * 100;
        state.counters["ticks"] = sampler.sampleCount();
    }
}
BENCHMARK(BM_SamplerAt1Hz)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The default simulated Mac (or ZORVEK_SYSTEM_ROOT), shared with its tools.
    SystemRoot::exportToEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
