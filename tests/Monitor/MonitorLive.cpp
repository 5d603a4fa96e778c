// Prints the live sampler's snapshots: monitor_live [seconds] (5 by default).
// Runs against the simulated Mac of ZORVEK_SYSTEM_ROOT, or the build's default one.
#include "Monitor/SystemSampler.h"
#include "Platform/SystemRoot.h"
#include "System/Shell.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

// An absent value prints as "-" without its unit, which keeps it apart from a real 0. The unit is
// read as UTF-8 because of the degree sign.
QString number(const std::optional<double> &v, int decimals, const char *unit)
{
    return v ? QString::number(*v, 'f', decimals) + QString::fromUtf8(unit) : QStringLiteral("-");
}

void print(const SystemSampler &sampler)
{
    const SystemSnapshot &s = sampler.snapshot();
    QStringList fans;
    for (const SensorReading::Fan &f : s.sensors.fans)
        fans << QString::number(f.rpm, 'f', 0);
    // Indexed by the snapshot's thermal level, so the names must stay in the order of the enum's
    // values.
    static const char *const thermal[] = {"nominal", "fair", "serious", "critical"};
    // Each arg call fills the lowest-numbered placeholders still left, so the calls must keep the
    // order of the numbers in the template. Adding a field in the middle means renumbering those
    // after it.
    const QString line =
        QStringLiteral("tick %1  cpu %2% (P %3 E %4)  mem %5/%6 GB  load %7  gpu %8  cpu %9 gpu %10  fans %11  power %12"
                       "  ping %13 jitter %14 loss %15%  %16  up %17 s\n")
            .arg(sampler.sampleCount())
            .arg(s.cpuPercent, 0, 'f', 1)
            .arg(number(s.performancePercent, 1, "%"), number(s.efficiencyPercent, 1, "%"))
            .arg(s.memoryUsedGB, 0, 'f', 2)
            .arg(s.memoryTotalGB, 0, 'f', 2)
            .arg(s.load1, 0, 'f', 2)
            .arg(number(s.gpuPercent, 0, "%"), number(s.sensors.cpuTemp, 1, "°C"), number(s.sensors.gpuTemp, 1, "°C"),
                 fans.isEmpty() ? QStringLiteral("-") : fans.join('/') + QStringLiteral(" rpm"),
                 number(s.sensors.systemWatts, 1, " W"), number(s.pingMs, 1, " ms"), number(s.jitterMs, 1, " ms"))
            .arg(s.lossPercent, 0, 'f', 0)
            .arg(QLatin1String(thermal[s.thermal]))
            .arg(s.uptime, 0, 'f', 0);
    // Written as UTF-8 and flushed per line, so that output into a pipe or file appears as it is
    // sampled and not when the buffer fills.
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SystemRoot::exportToEnvironment();
    // Text that is not a number gives 0 from atoi, and max raises that, like a negative count, to
    // 1 second.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("Simulated Mac: %s\n", qPrintable(SystemRoot::root()));

    SystemSampler sampler;
    // The efficiency-core count the system profile would give.
    const ShellResult perf = Shell::run(QStringLiteral("/usr/sbin/sysctl"), {"-n", "hw.perflevel1.logicalcpu"});
    // Output that is not a number, such as that of a failed command, converts to 0. The count is
    // set before start so that the first sample already knows it.
    sampler.setEfficiencyCores(perf.out.toInt());
    // Connected before start, so a signal from the first tick is not missed. Lines follow the
    // changed signal, which the sampler need not emit on light ticks.
    QObject::connect(&sampler, &SystemSampler::changed, &app, [&] { print(sampler); });
    sampler.start();
    // The extra 200 ms leave room for the tick due on the last second: 5 seconds end at 5200 ms.
    QTimer::singleShot(seconds * 1000 + 200, &app, &QCoreApplication::quit);
    return app.exec();
}
