/*
 * Answers questions about the Mac from one cached Host record. With no system root set, the record
 * comes from Qt and system calls; with one set, it comes from the output of sw_vers and sysctl.
 * Each public getter takes a copy through host(), which rebuilds the record when the root has
 * changed.
 */
#include "System/ProcessInfo.h"

#include "Platform/SystemRoot.h"
#include "System/Probe.h"

#include <QMutex>
#include <QMutexLocker>
#include <QOperatingSystemVersion>
#include <QThread>

#include <unistd.h>
#if defined(Q_OS_MACOS)
#include <sys/sysctl.h>
#endif

namespace {

// The defaults are what a failed reading leaves: one processor, no memory and not Apple silicon.
struct Host
{
    ProcessInfo::Version version;
    int processors = 1;
    int active = 1;
    qint64 memory = 0;
    bool appleSilicon = false;
};

// The machine this process really runs on.
Host realHost()
{
    Host h;
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    // Qt reports an unknown version part as -1, which becomes 0 here.
    h.version = {qMax(os.majorVersion(), 0), qMax(os.minorVersion(), 0), qMax(os.microVersion(), 0)};
    h.processors = qMax(QThread::idealThreadCount(), 1);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    h.active = online > 0 ? int(online) : h.processors;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Widened before multiplying: 4194304 pages of 4096 bytes make 17179869184 bytes, more than 32
    // bits hold.
    h.memory = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
#if defined(Q_OS_MACOS)
    int arm64 = 0;
    size_t size = sizeof arm64;
    // The key is missing on systems that do not know it; the call then fails and the answer is
    // false.
    h.appleSilicon = ::sysctlbyname("hw.optional.arm64", &arm64, &size, nullptr, 0) == 0 && arm64 == 1;
#endif
    return h;
}

// The simulated Mac's own answers. A tool that fails leaves one processor, no
// memory and version 0.0.0 rather than borrowing this machine's values.
Host simulatedHost()
{
    Host h;
    h.version = ProcessInfo::parseVersion(Probe::output(QStringLiteral("/usr/bin/sw_vers"),
                                                         {QStringLiteral("-productVersion")}))
                    .value_or(ProcessInfo::Version{});
    const QStringList lines = Probe::output(QStringLiteral("/usr/sbin/sysctl"),
                                            {QStringLiteral("-n"), QStringLiteral("hw.logicalcpu"),
                                             QStringLiteral("hw.activecpu"), QStringLiteral("hw.memsize")})
                                  .split(QLatin1Char('\n'));
    // sysctl prints one value per line in the order asked. With any other number of lines it is
    // unclear which value is missing, so all three keep their defaults.
    if (lines.size() == 3) {
        h.processors = Probe::wholeInt(lines[0].trimmed()).value_or(1);
        // An unreadable active count falls back to the logical count just read.
        h.active = Probe::wholeInt(lines[1].trimmed()).value_or(h.processors);
        h.memory = qMax<qint64>(Probe::wholeNumber(lines[2].trimmed()).value_or(0), 0);
    }
    h.appleSilicon = Probe::output(QStringLiteral("/usr/sbin/sysctl"), {QStringLiteral("-n"), QStringLiteral("hw.optional.arm64")})
                     == QLatin1String("1");
    return h;
}

Host host()
{
    static QMutex mutex;
    static QString resolvedFor;
    static std::optional<Host> cached;
    // Held while the record is built, so threads that ask at the same time wait for one reading
    // instead of each starting their own.
    QMutexLocker lock(&mutex);
    const QString root = SystemRoot::root();
    if (!cached || resolvedFor != root) {
        cached = root.isEmpty() ? realHost() : simulatedHost();
        resolvedFor = root;
    }
    return *cached;
}

} // namespace

namespace ProcessInfo {

Version operatingSystemVersion()
{
    return host().version;
}

int processorCount()
{
    return host().processors;
}

int activeProcessorCount()
{
    return host().active;
}

qint64 physicalMemory()
{
    return host().memory;
}

bool isAppleSilicon()
{
    return host().appleSilicon;
}

std::optional<Version> parseVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<int> n = Probe::wholeInt(parts[i]);
        // wholeInt accepts a sign, so negative numbers and a leading plus are refused here; an
        // empty part, as in "14..1", already fails to parse.
        if (!n || *n < 0 || parts[i].startsWith(QLatin1Char('+')))
            return std::nullopt;
        numbers[i] = *n;
    }
    return Version{numbers[0], numbers[1], numbers[2]};
}

} // namespace ProcessInfo
