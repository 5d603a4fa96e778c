// Host counters from /proc and the thermal state, over fixture folders and this machine.
#include "Monitor/SystemSampler.h"
#include "Platform/HostStatistics.h"
#include "Platform/SystemRoot.h"
#include "Platform/ThermalState.h"
#include "System/ProcessInfo.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Creates the parent folders first: section('/', 0, -2) drops the last part, so "/t/proc/stat"
// gives "/t/proc". The function returns void because ASSERT_TRUE needs that, and a failed open
// leaves just this helper, so the calling test still runs on. The file is flushed and closed when
// f goes out of scope.
void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(HostStatistics, CpuStatesMapOntoTheFourMachCounters)
{
    QTemporaryDir dir;
    //                user nice system idle iowait irq softirq steal guest guest_nice
    write(dir.path() + "/proc/stat", "cpu  100 5 50 1000 20 3 2 1 7 0\n"
                                     "cpu0 10 1 5 100 2 0 0 0 0 0\n"
                                     "cpu1 20 2 10 200 4 1 1 1 0 0\n"
                                     "cpu2 30 1 15 300 6 1 1 0 0 0\n"
                                     "cpu3 40 1 20 400 8 1 0 0 0 0\n"
                                     "intr 12345 0 0\nctxt 999\n");
    // The range names cpu2 and cpu3, so the expected order is 2, 3, 0, 1. The per-core user counts
    // 10, 20, 30 and 40 tell the cores apart in the result.
    write(dir.path() + "/sys/devices/cpu_atom/cpus", "2-3\n");
    const HostStatistics host(dir.path() + "/proc", dir.path() + "/sys");

    const std::optional<HostStatistics::CpuLoad> all = host.cpuLoad();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->user, 100u);
    EXPECT_EQ(all->nice, 5u);
    // 50 system + 3 irq + 2 softirq + 1 steal = 56.
    EXPECT_EQ(all->system, 56u); // irq, softirq and steal are system time
    // 1000 idle + 20 iowait = 1020. The guest count of 7 is added nowhere, since Linux already
    // includes guest time in user.
    EXPECT_EQ(all->idle, 1020u); // iowait is idle

    // The hybrid processor's efficiency (atom) cores come first.
    const std::optional<QList<HostStatistics::CpuLoad>> cpus = host.processorLoad();
    ASSERT_TRUE(cpus);
    ASSERT_EQ(cpus->size(), 4);
    EXPECT_EQ((*cpus)[0].user, 30u);
    EXPECT_EQ((*cpus)[1].user, 40u);
    EXPECT_EQ((*cpus)[2].user, 10u);
    EXPECT_EQ((*cpus)[3].user, 20u);
}

TEST(HostStatistics, BigLittleCapacitiesOrderTheSmallCoresFirst)
{
    QTemporaryDir dir;
    // These lines stop after the idle column, so the shorter form must parse as well.
    write(dir.path() + "/proc/stat", "cpu  4 0 0 4\ncpu0 1 0 0 1\ncpu1 2 0 0 1\ncpu2 3 0 0 1\n");
    // cpu1 has the smallest capacity and leads. cpu0 and cpu2 tie at 1024 and keep their number
    // order, which gives user counts 2, 1, 3.
    for (auto [cpu, capacity] : {std::pair{0, "1024"}, {1, "446"}, {2, "1024"}})
        write(dir.path() + QStringLiteral("/sys/devices/system/cpu/cpu%1/cpu_capacity").arg(cpu), capacity);
    const auto cpus = HostStatistics(dir.path() + "/proc", dir.path() + "/sys").processorLoad();
    ASSERT_TRUE(cpus);
    EXPECT_EQ((*cpus)[0].user, 2u);
    EXPECT_EQ((*cpus)[1].user, 1u);
    EXPECT_EQ((*cpus)[2].user, 3u);
}

TEST(HostStatistics, MemoryInUseIsWhatTheKernelCallsUnavailable)
{
    QTemporaryDir dir;
    // Total less available is 10000000 kB in use. Unevictable, KernelStack, PageTables and
    // SUnreclaim add up to 400000 kB of wired memory, and Zswap gives another 400000 kB for the
    // compressor. That leaves 9200000 kB as active. The figures divide evenly by 4, 16 and 64 kB
    // pages, so the page counts compare exactly.
    write(dir.path() + "/proc/meminfo", "MemTotal:       16000000 kB\n"
                                        "MemFree:         1000000 kB\n"
                                        "MemAvailable:    6000000 kB\n"
                                        "Unevictable:      100000 kB\n"
                                        "KernelStack:       20000 kB\n"
                                        "PageTables:        80000 kB\n"
                                        "SUnreclaim:       200000 kB\n"
                                        "Zswap:            400000 kB\n");
    // The first number is the uptime in seconds; the second is idle time summed over the cores and
    // must not be taken for it.
    write(dir.path() + "/proc/uptime", "12345.67 99999.00\n");
    const HostStatistics host(dir.path() + "/proc", dir.path() + "/sys");
    const std::optional<HostStatistics::VmStatistics> vm = host.vmStatistics();
    ASSERT_TRUE(vm);
    const quint64 pageKb = quint64(HostStatistics::pageSize()) / 1024;
    EXPECT_EQ(vm->compressorPageCount, 400000 / pageKb);
    EXPECT_EQ(vm->wireCount, 400000 / pageKb);
    EXPECT_EQ((vm->activeCount + vm->wireCount + vm->compressorPageCount) * pageKb, 10000000u);
    // The kernel's kB here are 1024 bytes.
    EXPECT_EQ(host.physicalMemory(), 16000000ull * 1024);
    EXPECT_DOUBLE_EQ(host.uptime(), 12345.67);

    // With no files to read the optional results are empty, while uptime, a plain number, falls
    // back to 0.
    const HostStatistics missing(dir.path() + "/nothing", dir.path() + "/nothing");
    EXPECT_FALSE(missing.vmStatistics());
    EXPECT_FALSE(missing.cpuLoad());
    EXPECT_FALSE(missing.processorLoad());
    EXPECT_EQ(missing.uptime(), 0);
}

TEST(HostStatistics, ThisMachinesCounters)
{
    // This machine itself, not a simulated Mac.
    const QString simulated = SystemRoot::root();
    // The root is shared by the whole process, so it is changed for this test and put back at the
    // end.
    SystemRoot::setRoot(QString());
    const SystemSampler::Ticks ticks = SystemSampler::cpuTicks();
    EXPECT_GT(ticks.total, ticks.busy);
    // Compared with the cores online now, not with those configured, because an offline core has
    // no line in /proc/stat.
    EXPECT_EQ(SystemSampler::perCoreTicks().size(), ::sysconf(_SC_NPROCESSORS_ONLN));
    const double used = SystemSampler::memoryUsedGB();
    EXPECT_GT(used, 0);
    EXPECT_LT(used * 1024 * 1024 * 1024, double(ProcessInfo::physicalMemory()));
    EXPECT_EQ(ProcessInfo::physicalMemory(), qint64(HostStatistics::system().physicalMemory()));
    EXPECT_GT(HostStatistics::system().uptime(), 0);
    // The checks above are EXPECT ones, which do not return on failure. An ASSERT there could skip
    // this line and leave later tests on the real machine.
    SystemRoot::setRoot(simulated);
}

TEST(ThermalState, SimulatedMacKeepsItsState)
{
    SimMac mac;
    EXPECT_EQ(ThermalState::current(), ThermalState::Nominal);
    // Nominal comes last so that the state also has to fall back from Critical, not just rise from
    // the default.
    for (auto [name, level] : {std::pair{"fair", ThermalState::Fair}, {"serious", ThermalState::Serious},
                               {"critical", ThermalState::Critical}, {"nominal", ThermalState::Nominal}}) {
        mac.setState("thermal", QJsonObject{{"state", name}});
        EXPECT_EQ(ThermalState::current(), level) << name;
    }
}

TEST(ThermalState, ThermalZonesPastTheirTripPoints)
{
    // Temperatures are in thousandths of a degree. 60000 is below every trip point, 92000 is past
    // the passive one at 90000, 101000 past the hot one at 100000, and 120000 past the critical
    // one at 115000.
    struct Case { QByteArray temp; ThermalState::Level level; };
    for (const Case &c : {Case{"60000", ThermalState::Nominal}, Case{"92000", ThermalState::Fair},
                          Case{"101000", ThermalState::Serious}, Case{"120000", ThermalState::Critical}}) {
        QTemporaryDir dir;
        const QString zone = dir.path() + "/class/thermal/thermal_zone0/";
        write(zone + "temp", c.temp);
        write(zone + "trip_point_0_temp", "90000");
        write(zone + "trip_point_0_type", "passive");
        write(zone + "trip_point_1_temp", "100000");
        write(zone + "trip_point_1_type", "hot");
        write(zone + "trip_point_2_temp", "115000");
        write(zone + "trip_point_2_type", "critical");
        // A cool zone without trip points must neither spoil the reading nor lower the level that
        // the first zone gives.
        write(dir.path() + "/class/thermal/thermal_zone1/temp", "30000");
        EXPECT_EQ(ThermalState::fromThermalZones(dir.path()), c.level) << c.temp.constData();
    }
}
