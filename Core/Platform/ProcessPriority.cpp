/*
 * Moves a whole process into or out of the idle CPU and I/O classes one thread at a time, because
 * Linux keeps both settings per thread. The thread whose id equals the process id goes first and
 * decides the result; the others are then found through /proc and follow without their results
 * being checked. canRestore stands apart from that path and only reads the limits and capabilities
 * of the calling process.
 */
#include "Platform/ProcessPriority.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <linux/ioprio.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int ioprioSet(pid_t tid, int ioClass)
{
    return int(::syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, tid, IOPRIO_PRIO_VALUE(ioClass, 0)));
}

// Sets one thread; the errno of the first failing call is kept.
int setThread(pid_t tid, bool background)
{
    const sched_param param{0};
    int rc = ::sched_setscheduler(tid, background ? SCHED_IDLE : SCHED_OTHER, &param);
    // Saved because the I/O call below runs even after a failure here and may overwrite errno.
    const int schedError = errno;
    if (ioprioSet(tid, background ? IOPRIO_CLASS_IDLE : IOPRIO_CLASS_NONE) != 0 && rc == 0)
        rc = -1;
    else if (rc != 0)
        errno = schedError;
    return rc;
}

} // namespace

namespace ProcessPriority {

int set(int which, pid_t who, int priority)
{
    if (which != PrioDarwinProcess || (priority != PrioDarwinBackground && priority != 0) || who <= 0) {
        errno = EINVAL;
        return -1;
    }
    const bool background = priority == PrioDarwinBackground;
    // The process's own thread first: its answer is the call's answer.
    if (setThread(who, background) != 0)
        return -1;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(who);
    for (const QString &entry : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t tid = pid_t(entry.toInt(&ok));
        if (ok && tid != who)
            setThread(tid, background); // a thread that ended meanwhile is no failure
    }
    return 0;
}

bool canRestore()
{
    rlimit nice{};
    // The limit allows nice values down to 20 minus itself, so 20 is the lowest limit that reaches
    // the default nice value of 0.
    if (::getrlimit(RLIMIT_NICE, &nice) == 0 && (nice.rlim_cur == RLIM_INFINITY || nice.rlim_cur >= 20))
        return true;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    constexpr int capSysNice = 23;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("CapEff:"))
            continue;
        bool ok = false;
        // The mask is hexadecimal: 0000000000800000 has just bit 23 set, so the shift leaves 1 in
        // the lowest bit.
        const qulonglong caps = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (caps >> capSysNice & 1);
    }
    return false;
}

} // namespace ProcessPriority
