/*
 * Turns the kernel's text files under a proc folder and a sys folder into CPU tick counters and
 * memory page counts. The set of efficiency cores is worked out once, in the constructor; the
 * counter methods open and parse their file anew at each call, so two calls describe two moments.
 * The parsing helpers answer malformed text with nothing or with an empty container, which the
 * public methods hand on as nullopt or zero. No method changes the object after construction.
 */
#include "Platform/HostStatistics.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace {

// A file that cannot be opened looks the same to callers as an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A kernel CPU list such as "0-3,8,10-11".
QSet<int> cpuList(const QByteArray &text)
{
    QSet<int> cpus;
    for (const QByteArray &part : text.trimmed().split(',')) {
        const QList<QByteArray> range = part.split('-');
        // ok2 starts true because a part without a dash has no second number to check. "0-3,8"
        // gives 0, 1, 2, 3 and 8; empty text gives one empty part, which fails the first
        // conversion and adds nothing.
        bool ok1 = false, ok2 = true;
        const int first = range.value(0).toInt(&ok1);
        const int last = range.size() > 1 ? range[1].toInt(&ok2) : first;
        // The distance test caps one range at 4096 numbers, so a garbled upper bound cannot fill
        // the set without end. A reversed range adds nothing.
        if (ok1 && ok2)
            for (int c = first; c <= last && c - first < 4096; ++c)
                cpus.insert(c);
    }
    return cpus;
}

// Efficiency cores: the atom cores of a hybrid Intel processor, or the cores of
// less than the largest capacity on a big.LITTLE processor.
QSet<int> efficiencyCores(const QString &sys)
{
    // A non-empty atom list settles the matter, and the capacities below are then not read.
    const QByteArray atom = readAll(sys + QStringLiteral("/devices/cpu_atom/cpus"));
    if (!atom.trimmed().isEmpty())
        return cpuList(atom);
    std::map<int, int> capacity;
    const QString cpus = sys + QStringLiteral("/devices/system/cpu");
    // The digit in the pattern keeps out neighbouring folders such as cpufreq and cpuidle, whose
    // names hold no CPU number.
    for (const QString &name : QDir(cpus).entryList({QStringLiteral("cpu[0-9]*")}, QDir::Dirs)) {
        bool ok = false;
        const int cap = readAll(cpus + '/' + name + QStringLiteral("/cpu_capacity")).trimmed().toInt(&ok);
        // A CPU without a readable capacity stays out of the map and so counts as a performance
        // core.
        if (ok)
            capacity[name.mid(3).toInt()] = cap;
    }
    QSet<int> small;
    if (capacity.empty())
        return small;
    const int largest = std::max_element(capacity.begin(), capacity.end(),
                                         [](auto a, auto b) { return a.second < b.second; })->second;
    // Capacities 446, 446 and 1024 mark the first two CPUs. When all are equal none is below the
    // largest, and the set stays empty.
    for (const auto &[cpu, cap] : capacity)
        if (cap < largest)
            small.insert(cpu);
    return small;
}

// A /proc/stat cpu line: user nice system idle iowait irq softirq steal ...
// irq, softirq and steal count as system time; iowait as idle. guest time is
// already inside user and nice.
std::optional<HostStatistics::CpuLoad> cpuLine(const QByteArray &line)
{
    // The summary line has two spaces after "cpu"; simplified() folds them, so field 1 is the user
    // time there as well as on the per-CPU lines.
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 5)
        return std::nullopt;
    // Fields the line does not have stay zero; the loop stops after the eighth, before the guest
    // times. "cpu 10 1 5 80 4 1 2 0" gives user 10, nice 1, system 5+1+2+0 = 8 and idle 80+4 = 84.
    quint64 v[8] = {};
    for (qsizetype i = 1; i < f.size() && i <= 8; ++i) {
        bool ok = false;
        v[i - 1] = f[i].toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    HostStatistics::CpuLoad load;
    load.user = v[0];
    load.nice = v[1];
    load.system = v[2] + v[5] + v[6] + v[7];
    load.idle = v[3] + v[4];
    return load;
}

// /proc/meminfo values in kB, by name.
QHash<QByteArray, quint64> memInfo(const QString &proc)
{
    QHash<QByteArray, quint64> values;
    for (const QByteArray &line : readAll(proc + QStringLiteral("/meminfo")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // The unit is split off with the padding: "MemTotal:   16384 kB" leaves "16384" first. A
        // line whose first word is no number is left out.
        const QList<QByteArray> rest = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 v = rest.value(0).toULongLong(&ok);
        if (ok)
            values.insert(line.left(colon), v);
    }
    return values;
}

} // namespace

HostStatistics::HostStatistics(const QString &procDir, const QString &sysDir)
    : m_proc(procDir)
    , m_efficiency(efficiencyCores(sysDir))
{
}

const HostStatistics &HostStatistics::system()
{
    // Built at the first call, so the efficiency cores found then hold for the life of the
    // process.
    static const HostStatistics host;
    return host;
}

std::optional<HostStatistics::CpuLoad> HostStatistics::cpuLoad() const
{
    const QByteArray text = readAll(m_proc + QStringLiteral("/stat"));
    // The space tells the summary line from "cpu0" and its like.
    if (!text.startsWith("cpu "))
        return std::nullopt;
    return cpuLine(text.left(text.indexOf('\n')));
}

std::optional<QList<HostStatistics::CpuLoad>> HostStatistics::processorLoad() const
{
    const QByteArray text = readAll(m_proc + QStringLiteral("/stat"));
    if (text.isEmpty())
        return std::nullopt;
    QList<CpuLoad> efficiency, performance;
    for (const QByteArray &line : text.split('\n')) {
        // A digit must follow "cpu", which skips the summary line and all the other counters in
        // the file.
        if (!line.startsWith("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9')
            continue;
        const std::optional<CpuLoad> load = cpuLine(line);
        // One malformed line drops the whole answer, since a list with a CPU silently missing
        // would look complete.
        if (!load)
            return std::nullopt;
        // The number is taken from the line, not counted, because offline CPUs have no line.
        const int cpu = line.mid(3, line.indexOf(' ') - 3).toInt();
        (m_efficiency.contains(cpu) ? efficiency : performance).append(*load);
    }
    if (efficiency.isEmpty() && performance.isEmpty())
        return std::nullopt;
    // An entry's position is therefore not its CPU number: when CPUs 2 and 3 are the efficiency
    // cores of four, the order is 2, 3, 0, 1.
    return efficiency + performance;
}

std::optional<HostStatistics::VmStatistics> HostStatistics::vmStatistics() const
{
    const QHash<QByteArray, quint64> kb = memInfo(m_proc);
    if (!kb.contains("MemTotal") || !kb.contains("MemAvailable"))
        return std::nullopt;
    // In use is what the kernel says is not available; within it, memory the
    // kernel cannot page out stands for wired memory and the zswap pool for the
    // compressor.
    const quint64 used = kb["MemTotal"] > kb["MemAvailable"] ? kb["MemTotal"] - kb["MemAvailable"] : 0;
    // Each share is limited to what the earlier ones leave, so the unsigned subtractions cannot
    // wrap and the three add up to `used`. With 8000 kB used, 1000 in zswap and 3000 unpageable,
    // 4000 stay active: 250, 750 and 1000 pages of 4 kB.
    const quint64 compressed = std::min(used, kb.value("Zswap"));
    const quint64 wired = std::min(used - compressed, kb.value("SUnreclaim") + kb.value("KernelStack")
                                                          + kb.value("PageTables") + kb.value("Unevictable"));
    const quint64 pageKb = quint64(pageSize()) / 1024;
    VmStatistics vm;
    vm.compressorPageCount = compressed / pageKb;
    vm.wireCount = wired / pageKb;
    vm.activeCount = (used - compressed - wired) / pageKb;
    return vm;
}

quint64 HostStatistics::physicalMemory() const
{
    // Zero when the total cannot be read.
    return memInfo(m_proc).value("MemTotal") * 1024;
}

double HostStatistics::uptime() const
{
    // The file holds two numbers; only the first, before the space, is the uptime.
    const QByteArray text = readAll(m_proc + QStringLiteral("/uptime"));
    bool ok = false;
    const double seconds = text.left(text.indexOf(' ')).toDouble(&ok);
    return ok ? seconds : 0;
}

int HostStatistics::pageSize()
{
    return ::getpagesize();
}

std::array<double, 3> HostStatistics::loadAverages()
{
    std::array<double, 3> load{0, 0, 0};
    double got[3];
    // getloadavg may deliver fewer samples than asked for; a partial answer is dropped, so the
    // result is all three or zeros.
    if (::getloadavg(got, 3) == 3)
        std::copy(got, got + 3, load.begin());
    return load;
}
