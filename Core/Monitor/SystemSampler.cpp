/*
 * Each tick runs in three steps: sample() copies the previous readings into a Capture, collect()
 * works from that copy on a background queue, and apply() is posted back to store the result in
 * the snapshot and histories. Pings take the same route on a queue of their own and end in
 * pingDone(), so a slow reply never delays the other readings. CPU load comes from differences
 * between tick counters, so it needs two readings. The static readers fetch the raw figures, and
 * the parse functions turn tool output into numbers, with unreadable text giving an absent value
 * or a skipped line.
 */
#include "Monitor/SystemSampler.h"

#include "Monitor/Sensors.h"
#include "Platform/Application.h"
#include "Platform/HostStatistics.h"
#include "System/ProcessInfo.h"
#include "System/Shell.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr int kJitterWindow = 10;
constexpr int kTopProcesses = 8;
const QString kPingHost = QStringLiteral("1.1.1.1");

// Counters between two readings. A counter that went backwards (a CPU gone
// offline, a reset) or idle time that shrank gives no sample rather than a
// negative or huge share.
std::optional<SystemSampler::Ticks> increase(const SystemSampler::Ticks &now, const SystemSampler::Ticks &before)
{
    // The counters are unsigned, so subtracting a larger earlier value would wrap round to a huge
    // number.
    if (now.busy < before.busy || now.total < before.total)
        return std::nullopt;
    const SystemSampler::Ticks d{now.busy - before.busy, now.total - before.total};
    // Busy up by 50 while idle fell by 20 gives a total of only 30, which would read as 167 %.
    if (d.busy > d.total)
        return std::nullopt;
    return d;
}

double percent(const SystemSampler::Ticks &d)
{
    // Two identical readings have a total of 0; they count as no load instead of dividing by zero.
    return d.total == 0 ? 0 : double(d.busy) / double(d.total) * 100;
}

// The load of CPUs [from, to) between two per-CPU readings.
std::optional<double> rangeLoad(const QList<SystemSampler::Ticks> &now, const QList<SystemSampler::Ticks> &before,
                                qsizetype from, qsizetype to)
{
    // Ticks are summed before dividing: cores at 50/100 and 10/100 give 60/200, or 30 %. One core
    // without a valid difference voids the whole range. Both lists must hold at least `to`
    // entries.
    SystemSampler::Ticks sum;
    for (qsizetype i = from; i < to; ++i) {
        const std::optional<SystemSampler::Ticks> d = increase(now[i], before[i]);
        if (!d)
            return std::nullopt;
        sum.busy += d->busy;
        sum.total += d->total;
    }
    return percent(sum);
}

SystemSampler::Ticks ticksOf(const HostStatistics::CpuLoad &load)
{
    // Total is built from the same parts as busy: user 20, system 10, nice 5 and idle 65 give {35,
    // 100}.
    const quint64 busy = load.user + load.system + load.nice;
    return {busy, busy + load.idle};
}

} // namespace

SystemSampler::Readers SystemSampler::Readers::system()
{
    // Every field has to be set, because the sampler calls them without testing and an empty
    // std::function throws.
    Readers r;
    r.cpuTicks = &SystemSampler::cpuTicks;
    r.perCoreTicks = &SystemSampler::perCoreTicks;
    r.memoryUsedGB = &SystemSampler::memoryUsedGB;
    r.gpuUtilization = &SystemSampler::gpuUtilization;
    r.sensors = [] { return Sensors::read(); };
    r.loadAverages = &HostStatistics::loadAverages;
    r.ping = &SystemSampler::ping;
    r.thermal = &ThermalState::current;
    r.uptime = [] { return HostStatistics::system().uptime(); };
    r.physicalMemory = [] { return double(ProcessInfo::physicalMemory()); };
    r.windowVisible = [] { return Application::shared().mainWindowVisible(); };
    return r;
}

SystemSampler::SystemSampler(QObject *parent)
    : SystemSampler(Readers::system(), parent)
{
}

SystemSampler::SystemSampler(Readers readers, QObject *parent)
    : QObject(parent)
    , m_readers(std::move(readers))
{
    // Installed memory is read only here, while apply() refreshes the uptime on each tick.
    m_snapshot.memoryTotalGB = m_readers.physicalMemory() / kGiB;
    m_snapshot.uptime = m_readers.uptime();
}

SystemSampler::~SystemSampler() = default;

void SystemSampler::start()
{
    if (m_timer)
        return;
    // The first tick runs before the timer exists, so values don't wait a second; CPU load still
    // appears only with the second tick, when there is something to compare with.
    sample();
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SystemSampler::sample);
    m_timer->start();
}

void SystemSampler::sample()
{
    ++m_sampleCount;
    // The count is already 1 on the first tick, so ticks 1, 3, 5 are heavy and 2, 4, 6 are light.
    const bool heavy = m_sampleCount % kHeavyEvery == 1;
    // If an earlier collection has not been applied yet, this holds the older counters, and the
    // load is then measured over the longer span.
    const Capture capture{m_efficiencyCores, m_lastCoreTicks, m_lastTicks, heavy,
                          m_snapshot.gpuPercent, m_snapshot.sensors};
    // The worker reads m_readers directly, which works because nothing changes it after
    // construction. Any other field it needs must travel in the capture.
    m_queue.async([this, capture] {
        const Collected c = collect(capture, m_readers);
        QMetaObject::invokeMethod(this, [this, c] { apply(c); }, Qt::QueuedConnection);
    });
    // Pings start on light ticks, one at a time. The flag is set before queueing and cleared in
    // pingDone(), so a slow ping skips later turns and does not pile up.
    if (m_pinging || heavy)
        return;
    m_pinging = true;
    m_pingQueue.async([this] {
        const std::optional<double> ms = m_readers.ping(kPingHost);
        QMetaObject::invokeMethod(this, [this, ms] { pingDone(ms); }, Qt::QueuedConnection);
    });
}

void SystemSampler::waitForWork()
{
    // Order matters: once both queues are idle, their results are posted as MetaCall events, and
    // sending those here runs apply() and pingDone() without an event loop. Call it on the
    // sampler's own thread.
    m_queue.wait();
    m_pingQueue.wait();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

SystemSampler::Collected SystemSampler::collect(const Capture &capture, const Readers &readers)
{
    Collected c;
    c.heavy = capture.heavy;
    c.ticks = readers.cpuTicks();
    if (capture.efficiencyCores > 0) {
        c.coreTicks = readers.perCoreTicks();
        const qsizetype n = c.coreTicks.size();
        const qsizetype e = capture.efficiencyCores;
        // Equal sizes keep rangeLoad() within both lists and rule out the first tick, which has no
        // earlier list. With 10 CPUs and 4 efficiency cores, CPUs 0 to 3 are the efficiency range
        // and 4 to 9 the performance range.
        if (n == capture.lastCoreTicks.size() && e < n) {
            c.efficiencyPercent = rangeLoad(c.coreTicks, capture.lastCoreTicks, 0, e);
            c.performancePercent = rangeLoad(c.coreTicks, capture.lastCoreTicks, e, n);
        }
    }
    if (capture.lastTicks)
        if (const std::optional<Ticks> d = increase(c.ticks, *capture.lastTicks))
            c.cpuPercent = percent(*d);
    c.memoryUsedGB = readers.memoryUsedGB();
    if (capture.heavy) {
        c.gpuPercent = readers.gpuUtilization();
        c.sensors = readers.sensors();
    } else {
        c.gpuPercent = capture.gpuPercent;
        c.sensors = capture.sensors;
    }
    c.load = readers.loadAverages();
    return c;
}

void SystemSampler::apply(const Collected &c)
{
    // The baselines move on even when this tick gave no sample, so a counter reset is not compared
    // against again.
    m_lastTicks = c.ticks;
    m_lastCoreTicks = c.coreTicks;
    m_snapshot.performancePercent = c.performancePercent;
    m_snapshot.efficiencyPercent = c.efficiencyPercent;
    m_snapshot.memoryUsedGB = c.memoryUsedGB;
    m_snapshot.gpuPercent = c.gpuPercent;
    m_snapshot.sensors = c.sensors;
    // Light ticks carry the old sensor and GPU values, so adding those to a history would record
    // one reading twice.
    if (c.heavy)
        if (const std::optional<double> hottest = c.sensors.hottest())
            push(m_tempHistory, *hottest);
    m_snapshot.thermal = m_readers.thermal();
    m_snapshot.uptime = m_readers.uptime();
    m_snapshot.load1 = c.load[0];
    // Without a sample the last CPU load stays on show and its history gains no point, whereas the
    // per-range loads above become absent.
    if (c.cpuPercent) {
        m_snapshot.cpuPercent = *c.cpuPercent;
        push(m_cpuHistory, *c.cpuPercent);
    }
    push(m_memoryHistory, m_snapshot.memoryTotalGB > 0 ? m_snapshot.memoryUsedGB / m_snapshot.memoryTotalGB * 100 : 0);
    if (c.heavy && c.gpuPercent)
        push(m_gpuHistory, *c.gpuPercent);
    // A light tick with no window visible still stores its values; the next announcement delivers
    // them.
    if (c.heavy || m_readers.windowVisible())
        emit changed();
}

void SystemSampler::pingDone(std::optional<double> ms)
{
    m_pinging = false;
    // A failed ping is kept as an absent entry, since loss is counted from these. No signal is
    // sent here; views see the new figures with the next tick that is announced.
    m_pingResults.append(ms);
    if (m_pingResults.size() > kPingWindow)
        m_pingResults.removeFirst();
    if (ms) {
        m_snapshot.pingMs = ms;
        push(m_pingHistory, *ms);
    }
    QList<double> replies;
    for (const std::optional<double> &r : m_pingResults)
        if (r)
            replies << *r;
    // The list holds at least the result just added, so the divisor is never 0. Three absent
    // entries among 30 give 10 %.
    m_snapshot.lossPercent = double(m_pingResults.size() - replies.size()) / double(m_pingResults.size()) * 100;
    // Only the latest 10 replies count towards jitter; lost pings between them are passed over, so
    // the replies on either side are compared directly.
    replies = replies.mid(std::max<qsizetype>(0, replies.size() - kJitterWindow));
    if (replies.size() < 2) {
        m_snapshot.jitterMs.reset();
    } else {
        // Replies of 10, 14 and 12 ms differ by 4 and 2, a jitter of 3 ms.
        double sum = 0;
        for (qsizetype i = 1; i < replies.size(); ++i)
            sum += std::abs(replies[i] - replies[i - 1]);
        m_snapshot.jitterMs = sum / double(replies.size() - 1);
    }
}

void SystemSampler::push(QList<double> &history, double value)
{
    history.append(value);
    // Values run from oldest to newest, and the surplus is dropped from the front.
    if (history.size() > kHistoryLength)
        history.remove(0, history.size() - kHistoryLength);
}

SystemSampler::Ticks SystemSampler::cpuTicks()
{
    const std::optional<HostStatistics::CpuLoad> load = HostStatistics::system().cpuLoad();
    return load ? ticksOf(*load) : Ticks{};
}

QList<SystemSampler::Ticks> SystemSampler::perCoreTicks()
{
    QList<Ticks> list;
    if (const auto cpus = HostStatistics::system().processorLoad())
        for (const HostStatistics::CpuLoad &cpu : *cpus)
            list << ticksOf(cpu);
    // When the load cannot be read the list is empty, and collect() then leaves both range loads
    // absent.
    return list;
}

double SystemSampler::memoryUsedGB()
{
    const HostStatistics &host = HostStatistics::system();
    const std::optional<HostStatistics::VmStatistics> vm = host.vmStatistics();
    if (!vm)
        return 0;
    // Active, wired and compressor pages count as used; inactive and free ones do not.
    const quint64 pages = vm->activeCount + vm->wireCount + vm->compressorPageCount;
    const double used = double(pages) * HostStatistics::pageSize();
    // The share in use of the memory the counters count, of the memory installed:
    // the same on a Mac; on a simulated Mac this machine's share of the simulated
    // Mac's memory, so that used and installed memory always agree.
    const double counted = double(host.physicalMemory());
    const double installed = double(ProcessInfo::physicalMemory());
    // With 8 GiB used of 32 counted and 16 installed, the result is 4. If either size is unknown
    // (0), the used amount is taken unscaled.
    return (counted > 0 && installed > 0 ? used / counted * installed : used) / kGiB;
}

std::optional<double> SystemSampler::gpuUtilization()
{
    // Width 0 stops ioreg from clipping its lines, which could cut off the statistic being
    // searched for.
    return parseGpuUtilization(Shell::run(QStringLiteral("/usr/sbin/ioreg"),
                                          {"-r", "-d", "1", "-w", "0", "-c", "IOAccelerator"}).out);
}

std::optional<double> SystemSampler::ping(const QString &host)
{
    // A host that reads as an option would change what ping does.
    if (host.isEmpty() || host.startsWith(QLatin1Char('-')))
        return std::nullopt;
    // One request with a wait of 1000 ms; output without a reply time gives no value, which
    // pingDone() counts as lost.
    return parsePing(Shell::run(QStringLiteral("/sbin/ping"), {"-c", "1", "-W", "1000", host}).out);
}

QList<ProcessLoad> SystemSampler::topProcesses()
{
    QList<ProcessLoad> top;
    // The -r option sorts by CPU use, so the first rows kept are the busiest. The -c option gives
    // bare command names, which lets the test below leave out ps itself.
    for (const ProcessLoad &p : parseProcesses(Shell::run(QStringLiteral("/bin/ps"), {"-Aceo", "pcpu=,comm=", "-r"}).out)) {
        if (p.name == QLatin1String("ps"))
            continue;
        top << p;
        if (top.size() == kTopProcesses)
            break;
    }
    return top;
}

std::optional<double> SystemSampler::parseGpuUtilization(const QString &ioregOutput)
{
    static const QRegularExpression re(QStringLiteral("\"Device Utilization %\"=(\\d+)"));
    const QRegularExpressionMatch m = re.match(ioregOutput);
    if (!m.hasMatch())
        return std::nullopt;
    // Only the first match is used; the digits after its equals sign are the number.
    const QString matched = m.captured(0);
    bool ok = false;
    const double v = matched.mid(matched.lastIndexOf(QLatin1Char('=')) + 1).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> SystemSampler::parsePing(const QString &pingOutput)
{
    static const QRegularExpression re(QStringLiteral("time=[0-9.]+"));
    const QRegularExpressionMatch m = re.match(pingOutput);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    // Skips the five characters of "time=", so "time=12.3" gives 12.3. A match such as "1.2.3"
    // fails to convert and gives no value.
    const double ms = m.captured(0).mid(5).toDouble(&ok);
    return ok ? std::optional<double>(ms) : std::nullopt;
}

QList<ProcessLoad> SystemSampler::parseProcesses(const QString &psOutput)
{
    QList<ProcessLoad> list;
    for (const QString &raw : psOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        qsizetype from = 0, to = raw.size();
        while (from < to && (raw[from] == QLatin1Char(' ') || raw[from] == QLatin1Char('\t')))
            ++from;
        while (to > from && (raw[to - 1] == QLatin1Char(' ') || raw[to - 1] == QLatin1Char('\t')))
            --to;
        const QString line = raw.mid(from, to - from);
        // Splitting at the first space alone keeps names that contain spaces: "12.5 Some App"
        // gives 12.5 and "Some App". Blank lines have no space left after trimming and are
        // skipped.
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space < 0)
            continue;
        // ps writes the share with the locale's decimal separator ("97,3" in many locales).
        QString share = line.left(space);
        if (!share.contains(QLatin1Char('.')) && share.count(QLatin1Char(',')) == 1)
            share.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double cpu = share.toDouble(&ok);
        if (ok)
            list << ProcessLoad{line.mid(space + 1), cpu};
    }
    return list;
}
