#include "Platform/ProcessStart.h"

#include <QFile>
#include <QStringList>

#include <cstdlib>

#include <unistd.h>

namespace {

// Seconds since the epoch at which the machine booted ("btime" of /proc/stat).
std::optional<qint64> bootTime()
{
    QFile f(QStringLiteral("/proc/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
            if (ok)
                return seconds;
        }
    return std::nullopt;
}

} // namespace

namespace ProcessStart {

std::optional<QDateTime> of(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = f.readAll();
    // The command name in parentheses may hold blanks and parentheses itself.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // From the state (field 3) on; the start time in clock ticks is field 22.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields[19].toLongLong(&ok);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    const std::optional<qint64> boot = bootTime();
    if (!ok || perSecond <= 0 || !boot)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*boot * 1000 + ticks * 1000 / perSecond, Qt::UTC);
}

bool isRunning(qint64 pid, const QDateTime &started)
{
    const std::optional<QDateTime> now = of(pid);
    // The kernel counts in ticks and the record keeps a fraction of a second.
    return now && std::abs(now->msecsTo(started)) < 1000;
}

} // namespace ProcessStart
