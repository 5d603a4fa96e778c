// What the window costs: the real application in a child process on X (the
// display given, or a private Xvfb), on a fresh simulated Mac. The child opens
// every page the sidebar lists and the Ask panel, then stays on the System
// Monitor; then its window is closed and it lives on in the menu bar. Read from
// /proc/<child>/smaps_rollup and /proc/<child>/stat:
//   visit_anon_MB, visit_rss_MB       after the visit          (goal: anonymous <= 80 MB)
//   stay_growth_MB, stay_slope_MB     over the stay, last less first and the fitted
//                                     trend per 10 minutes     (goal: no growth beyond noise)
//   menubar_anon_MB, menubar_rss_MB   in the menu bar           (goal: anonymous <= 40 MB)
//   menubar_cpu_pct                   share of one core there, its own threads
//                                     (goal: <= 0.5 %); menubar_cpu_all_pct adds its tools
// Options (before Google Benchmark's): --stay <s> (600 by default), --menubar <s> (60).
#include "WindowDriver.h"

#include "Platform/VirtualDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

#include <unistd.h>

namespace {

const char *const kChildSwitch = "--window-child";
constexpr int kSampleMs = 10000;
// For the window's deferred deletion and the allocator to settle.
constexpr int kSettleMs = 10000;

int g_staySeconds = 600;
int g_menuBarSeconds = 60;

struct Memory
{
    double anonMB = 0;
    double rssMB = 0;
};

Memory memoryOf(qint64 pid)
{
    Memory m;
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "Anonymous:")
            m.anonMB = parts[1].toDouble() / 1024;
        else if (parts[0] == "Rss:")
            m.rssMB = parts[1].toDouble() / 1024;
    }
    return m;
}

// CPU seconds of the process's own threads, and of the children it has waited for.
struct Cpu
{
    double own = 0;
    double children = 0;
};

Cpu cpuOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    // Fields after the command name, which may hold spaces: state is field 3.
    const QList<QByteArray> fields = all.mid(all.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return {};
    const double tick = double(::sysconf(_SC_CLK_TCK));
    return {(fields[11].toDouble() + fields[12].toDouble()) / tick,
            (fields[13].toDouble() + fields[14].toDouble()) / tick};
}

// Waits for one line from the child; nothing when it ends or stays silent.
std::optional<QByteArray> lineFrom(QProcess &child, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!child.canReadLine()) {
        if (child.state() != QProcess::Running || deadline.hasExpired())
            return std::nullopt;
        child.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return child.readLine().trimmed();
}

// Samples the child's memory every kSampleMs for `seconds`, first sample at once.
QList<QPair<double, Memory>> watch(QProcess &child, int seconds)
{
    QList<QPair<double, Memory>> samples;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        samples.append({clock.elapsed() / 1000.0, memoryOf(child.processId())});
        const qint64 left = qint64(seconds) * 1000 - clock.elapsed();
        if (left <= 0 || child.state() != QProcess::Running)
            break;
        QThread::msleep(std::min<qint64>(left, kSampleMs));
    }
    return samples;
}

// Least-squares slope of anonymous memory, in MB per 10 minutes.
double slopePer10Minutes(const QList<QPair<double, Memory>> &samples)
{
    const double n = double(samples.size());
    if (n < 3)
        return 0;
    double st = 0, sm = 0, stt = 0, stm = 0;
    for (const auto &[t, m] : samples) {
        st += t;
        sm += m.anonMB;
        stt += t * t;
        stm += t * m.anonMB;
    }
    const double d = n * stt - st * st;
    return d > 0 ? (n * stm - st * sm) / d * 600 : 0;
}

void BM_Window(benchmark::State &state)
{
    std::unique_ptr<VirtualDisplay> display;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        display = VirtualDisplay::start();
        if (!display) {
            state.SkipWithError("no display and no Xvfb");
            return;
        }
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/mac");
        QProcess::execute(QStringLiteral(ZORVEK_MACSIM), {QStringLiteral("init"), root});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVEK_SYSTEM_ROOT"), root);
        env.insert(QStringLiteral("ZORVEK_DATA_DIR"), dir.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (display)
            env.insert(QStringLiteral("DISPLAY"), display->name());
        env.remove(QStringLiteral("ZORVEK_CATALOG"));
        // The services the program may reach are this machine's closed ports.
        QProcess defaults;
        defaults.setProcessEnvironment(env);
        for (const char *key : {"updateFeed", "ai.sharedURL"}) {
            defaults.start(root + QStringLiteral("/usr/bin/defaults"),
                           {QStringLiteral("write"), QStringLiteral("dev.zorvek.mac"), QString::fromLatin1(key),
                            QStringLiteral("-string"), QStringLiteral("http://127.0.0.1:9/")});
            defaults.waitForFinished();
        }

        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildSwitch)});
        child.waitForStarted();
        QElapsedTimer wall;
        wall.start();
        const auto visited = lineFrom(child, 300000);
        if (!visited || !visited->startsWith("visited")) {
            state.SkipWithError("the window did not finish its visit");
            child.kill();
            child.waitForFinished();
            return;
        }
        std::fprintf(stderr, "%s\n", visited->constData());

        const auto stay = watch(child, g_staySeconds);
        child.write("close\n");
        const auto closed = lineFrom(child, 30000);
        if (!closed || *closed != "closed") {
            state.SkipWithError("the window did not close");
            child.kill();
            child.waitForFinished();
            return;
        }
        QThread::msleep(kSettleMs);
        const Cpu cpuBefore = cpuOf(child.processId());
        QElapsedTimer minute;
        minute.start();
        const auto menuBar = watch(child, g_menuBarSeconds);
        const Cpu cpuAfter = cpuOf(child.processId());
        const double seconds = minute.elapsed() / 1000.0;
        child.write("quit\n");
        child.closeWriteChannel();
        if (!child.waitForFinished(30000))
            child.kill();
        state.SetIterationTime(wall.elapsed() / 1000.0);

        QByteArray series = "stay anonymous MB each 10 s:";
        for (const auto &s : stay)
            series += ' ' + QByteArray::number(s.second.anonMB, 'f', 1);
        std::fprintf(stderr, "%s\n", series.constData());
        double peak = 0;
        for (const auto &s : stay)
            peak = std::max(peak, s.second.anonMB - stay.first().second.anonMB);
        state.counters["pages"] = double(visited->count(' '));
        state.counters["visit_anon_MB"] = stay.first().second.anonMB;
        state.counters["visit_rss_MB"] = stay.first().second.rssMB;
        state.counters["stay_s"] = stay.last().first;
        state.counters["stay_growth_MB"] = stay.last().second.anonMB - stay.first().second.anonMB;
        state.counters["stay_peak_growth_MB"] = peak;
        state.counters["stay_slope_MB"] = slopePer10Minutes(stay);
        state.counters["menubar_anon_MB"] = menuBar.last().second.anonMB;
        state.counters["menubar_rss_MB"] = menuBar.last().second.rssMB;
        state.counters["menubar_cpu_pct"] = (cpuAfter.own - cpuBefore.own) / seconds * 100;
        state.counters["menubar_cpu_all_pct"]
            = (cpuAfter.own + cpuAfter.children - cpuBefore.own - cpuBefore.children) / seconds * 100;
    }
}

// Takes "--name <n>" out of the arguments.
void takeOption(int &argc, char **argv, const char *name, int &value)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0)
            continue;
        value = std::max(0, std::atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
        return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0)
        return WindowDriver::run(argc, argv);
    takeOption(argc, argv, "--stay", g_staySeconds);
    takeOption(argc, argv, "--menubar", g_menuBarSeconds);
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_Window", BM_Window)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
