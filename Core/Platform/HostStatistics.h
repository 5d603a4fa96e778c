#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// The host's CPU and memory counters, in the terms of Mach's host statistics:
// four tick counters per CPU and page counts. Read from this machine's /proc
// (folders are parameters so that tests can hand in their own).
class HostStatistics
{
public:
    // Clock ticks spent in each state since boot.
    struct CpuLoad
    {
        quint64 user = 0;
        quint64 system = 0;
        quint64 idle = 0;
        quint64 nice = 0;
    };

    // Pages, of pageSize() bytes.
    struct VmStatistics
    {
        quint64 activeCount = 0;
        quint64 wireCount = 0;
        quint64 compressorPageCount = 0;
    };

    explicit HostStatistics(const QString &procDir = QStringLiteral("/proc"),
                            const QString &sysDir = QStringLiteral("/sys"));

    // This machine's own counters.
    static const HostStatistics &system();

    // Summed over all CPUs.
    std::optional<CpuLoad> cpuLoad() const;
    // One entry per online CPU, efficiency cores first.
    std::optional<QList<CpuLoad>> processorLoad() const;
    std::optional<VmStatistics> vmStatistics() const;
    quint64 physicalMemory() const;
    // Seconds since boot; 0 when unknown.
    double uptime() const;

    static int pageSize();
    // One-, five- and fifteen-minute load averages; zeros when unknown.
    static std::array<double, 3> loadAverages();

private:
    QString m_proc;
    QSet<int> m_efficiency; // CPU numbers of the efficiency cores on a hybrid processor
};
