// What a running boost session adds to the sampler's own work on the default
// simulated Mac: one sample every 2 s (the busiest processes from `ps` and the
// sample made from the sampler's snapshot), the process listing at its start and
// end, and the look for launched and quit applications once a second. Compare
// with bench_sampler's ticks.
#include "BoostRunner.h"

#include "Boost/BoostSession.h"
#include "Monitor/SystemSampler.h"
#include "Platform/ApplicationWatcher.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double childCpuMs()
{
    rusage r{};
    ::getrusage(RUSAGE_CHILDREN, &r);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

// Runs `work` and counts the CPU time of the programs it ran (ps) per iteration.
template<typename Work>
void withChildren(benchmark::State &state, Work work)
{
    const double before = childCpuMs();
    for (auto _ : state)
        work();
    state.counters["child_cpu_ms"] = (childCpuMs() - before) / double(state.iterations());
}

SystemSnapshot snapshot()
{
    SystemSnapshot s;
    s.cpuPercent = 35;
    s.memoryUsedGB = 9;
    s.memoryTotalGB = 16;
    return s;
}

} // namespace

// One sample: the busiest processes from ps, then the sample itself.
static void BM_SessionSample(benchmark::State &state)
{
    const SystemSnapshot snap = snapshot();
    withChildren(state, [&] {
        benchmark::DoNotOptimize(BoostRunner::sample(snap, 2, QStringLiteral("Game"), SystemSampler::topProcesses()));
    });
}
BENCHMARK(BM_SessionSample)->Unit(benchmark::kMillisecond);

// The sample without its process listing.
static void BM_SessionSampleOnly(benchmark::State &state)
{
    const SystemSnapshot snap = snapshot();
    const QList<ProcessLoad> top = SystemSampler::topProcesses();
    for (auto _ : state)
        benchmark::DoNotOptimize(BoostRunner::sample(snap, 2, QStringLiteral("Game"), top));
}
BENCHMARK(BM_SessionSampleOnly)->Unit(benchmark::kMicrosecond);

// The listing a session's start and end each take.
static void BM_SessionListing(benchmark::State &state)
{
    withChildren(state, [] { benchmark::DoNotOptimize(BoostSession::ownProcesses()); });
}
BENCHMARK(BM_SessionListing)->Unit(benchmark::kMillisecond);

static void BM_LaunchWatch(benchmark::State &state)
{
    ApplicationWatcher watcher;
    watcher.start();
    for (auto _ : state)
        watcher.poll();
}
BENCHMARK(BM_LaunchWatch)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SystemRoot::exportToEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
