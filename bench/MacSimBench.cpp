// One run of a simulated Mac's tool against /bin/true, side by side: each tool
// should start about as fast as a small program (goal for `sysctl -n`: at most
// 2x /bin/true). The two run in turn, and the median of the pairs' ratios is
// the figure, so that a change in the machine's speed touches both alike.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Mac
{
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/mac");
    Mac() { QProcess::execute(QStringLiteral(ZORVEK_MACSIM), {QStringLiteral("init"), root}); }
};

const Mac &mac()
{
    static const Mac m;
    return m;
}

// Seconds from spawning the command to reaping it, its output thrown away.
double timedRun(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    const Clock::time_point end = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void sideBySide(benchmark::State &state, const std::vector<std::string> &tool, double goal)
{
    const std::vector<std::string> truth{"/bin/true"};
    timedRun(tool); // warm-up
    timedRun(truth);
    std::vector<double> toolTimes, trueTimes, ratios;
    for (auto _ : state) {
        const double t = timedRun(tool);
        const double b = timedRun(truth);
        toolTimes.push_back(t);
        trueTimes.push_back(b);
        ratios.push_back(t / b);
        state.SetIterationTime(t);
    }
    state.counters["tool_ms"] = median(toolTimes) * 1000;
    state.counters["true_ms"] = median(trueTimes) * 1000;
    state.counters["ratio"] = median(ratios);
    if (goal > 0)
        state.counters["goal_ratio"] = goal;
}

std::string tool(const char *macPath)
{
    return (mac().root + QLatin1String(macPath)).toStdString();
}

void BM_SysctlAgainstTrue(benchmark::State &state)
{
    sideBySide(state, {tool("/usr/sbin/sysctl"), "-n", "hw.model"}, 2.0);
}
BENCHMARK(BM_SysctlAgainstTrue)->Unit(benchmark::kMicrosecond)->Iterations(400)->UseManualTime();

// A tool of the Qt program, handed over by the entry: for comparison, no goal.
void BM_DefaultsReadAgainstTrue(benchmark::State &state)
{
    sideBySide(state, {tool("/usr/bin/defaults"), "read", "NSGlobalDomain", "KeyRepeat"}, 0);
}
BENCHMARK(BM_DefaultsReadAgainstTrue)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    mac();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
