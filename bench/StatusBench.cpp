// `zorvek --status` on the shipped catalog against the same tool runs started
// directly, one after another: the program reads side by side, so it should take
// a fraction of their time (goal: at most 0.3), and run exactly the tools its
// probes and state readings call for. The work is in child processes, so the
// benchmarks time wall clock.
#include "Platform/SystemRoot.h"
#include "System/Paths.h"
#include "Tweaks/DefaultsAction.h"
#include "Tweaks/TweakEngine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

struct Mac
{
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/mac");

    Mac()
    {
        QProcess::execute(QStringLiteral(ZORVEK_MACSIM), {QStringLiteral("init"), root});
        qputenv("ZORVEK_SYSTEM_ROOT", root.toLocal8Bit());
        qputenv("ZORVEK_DATA_DIR", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("HOME", dir.path().toLocal8Bit());
        qunsetenv("ZORVEK_CATALOG");
        SystemRoot::setRoot(root);
        Paths::setSupport(dir.path() + QStringLiteral("/data"));
    }

    QString log() const { return root + QStringLiteral("/var/macsim/log.jsonl"); }
    void clearLog() const { QFile::remove(log()); }

    // The logged runs started by process `parent`, each as the program's path inside
    // the root and its arguments; `others` counts the runs those started in turn.
    QList<QStringList> runsOf(qint64 parent, int *others) const
    {
        *others = 0;
        QList<QStringList> list;
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value(QStringLiteral("ppid")).toInteger() != parent) {
                ++*others;
                continue;
            }
            QStringList run{root + o.value(QStringLiteral("path")).toString()};
            for (const QJsonValue &a : o.value(QStringLiteral("args")).toArray())
                run << a.toString();
            list << run;
        }
        return list;
    }
};

int spawnAndWait(const QStringList &command, pid_t *spawned = nullptr)
{
    std::vector<QByteArray> storage;
    for (const QString &a : command)
        storage.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned)
        *spawned = pid;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Tool runs one reading of an action costs: a present defaults key is read and
// then asked for its type; every other kind runs one tool.
int readingRuns(const TweakAction &a)
{
    if (const auto *d = dynamic_cast<const DefaultsAction *>(&a))
        return d->capture() == QLatin1String("<absent>") ? 1 : 2;
    return 1;
}

// What the status report has to run: the host's version, sizes and architecture
// (three runs), the profile's six probes plus two core counts on a Mac with several
// performance levels, and per tweak the applied test (stateful actions up to the first that is
// not applied) and one capture of each stateful action.
int prescribedRuns(const TweakEngine &engine)
{
    int runs = 3 + 6;
    QProcess sysctl;
    sysctl.start(SystemRoot::path(QStringLiteral("/usr/sbin/sysctl")), {"-n", "hw.nperflevels"});
    sysctl.waitForFinished();
    if (sysctl.readAllStandardOutput().trimmed().toInt() > 1)
        runs += 2;
    for (const TweakPtr &t : engine.tweaks()) {
        for (const ActionPtr &a : t->actions()) {
            if (!a->hasState())
                continue;
            runs += readingRuns(*a);
            if (!a->isApplied())
                break;
        }
        for (const ActionPtr &a : t->actions())
            if (a->hasState())
                runs += readingRuns(*a);
    }
    return runs;
}

Mac &mac()
{
    static Mac m;
    return m;
}

QList<QStringList> &statusRuns()
{
    static QList<QStringList> runs;
    return runs;
}

void BM_ZorvekStatus(benchmark::State &state)
{
    const Mac &m = mac();
    const TweakEngine engine;
    const int prescribed = prescribedRuns(engine);
    const QStringList command{QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), QStringLiteral("--status")};
    pid_t pid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.clearLog();
        state.ResumeTiming();
        benchmark::DoNotOptimize(spawnAndWait(command, &pid));
    }
    int nested = 0;
    statusRuns() = m.runsOf(pid, &nested);
    state.counters["tool_runs"] = double(statusRuns().size());
    state.counters["prescribed_runs"] = prescribed;
    state.counters["script_runs"] = nested;
    if (statusRuns().size() != prescribed)
        state.SkipWithError("the status report ran a different number of tools than its readings call for");
}
BENCHMARK(BM_ZorvekStatus)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same tool runs as the last status report made, started one after another
// (the tools its shell checks run come along with them).
void BM_DirectToolRuns(benchmark::State &state)
{
    const QList<QStringList> runs = statusRuns();
    for (auto _ : state)
        for (const QStringList &run : runs)
            benchmark::DoNotOptimize(spawnAndWait(run));
    state.counters["tool_runs"] = double(runs.size());
}
BENCHMARK(BM_DirectToolRuns)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The two in turn, status then the direct runs, so that a change in the machine's
// speed touches both alike; `share` is the status report's time over theirs.
void BM_StatusShareOfDirectRuns(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const QList<QStringList> runs = statusRuns();
    const QStringList command{QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), QStringLiteral("--status")};
    std::chrono::duration<double> status{0}, direct{0};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(spawnAndWait(command));
        const Clock::time_point between = Clock::now();
        for (const QStringList &run : runs)
            benchmark::DoNotOptimize(spawnAndWait(run));
        const Clock::time_point end = Clock::now();
        status += between - start;
        direct += end - between;
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    const double n = double(state.iterations());
    state.counters["status_ms"] = status.count() * 1000 / n;
    state.counters["direct_ms"] = direct.count() * 1000 / n;
    state.counters["share"] = status.count() / direct.count();
    state.counters["goal_share"] = 0.3;
    state.counters["tool_runs"] = double(runs.size());
}
BENCHMARK(BM_StatusShareOfDirectRuns)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    mac();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
