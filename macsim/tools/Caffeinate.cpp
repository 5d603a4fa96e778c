// caffeinate: holds the Mac awake until it is ended, its timeout (-t seconds)
// passes, or the process it waits for (-w pid) ends. The simulated Mac has no
// sleep to prevent; what counts is that the tool runs exactly as long.
#include "MacSim.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace MacSim;

namespace {

const char *kUsage = "usage: caffeinate [-disu] [-t timeout] [-w pid] [utility arguments...]\n";

// Waits for the process `pid` to end, or for `timeoutMs` (-1: no limit).
void waitFor(pid_t pid, int timeoutMs)
{
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        if (errno == ESRCH)
            return;
        // No process descriptors: look once a tenth of a second.
        for (int waited = 0; ::kill(pid, 0) == 0 || errno == EPERM; waited += 100) {
            if (timeoutMs >= 0 && waited >= timeoutMs)
                return;
            ::usleep(100 * 1000);
        }
        return;
    }
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) < 0 && errno == EINTR) {
    }
    ::close(fd);
}

int run(Context &ctx)
{
    std::optional<pid_t> pid;
    int timeoutMs = -1;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (!a.startsWith(QLatin1Char('-')) || a.size() < 2) {
            err(QStringLiteral("caffeinate: running a utility is not simulated\n"));
            return 1;
        }
        for (qsizetype j = 1; j < a.size(); ++j) {
            const QChar flag = a[j];
            if (QStringLiteral("dimsu").contains(flag))
                continue;
            if (flag != QLatin1Char('w') && flag != QLatin1Char('t')) {
                err(QString::fromLatin1(kUsage));
                return 1;
            }
            bool ok = false;
            const int value = ctx.args.value(++i).toInt(&ok);
            if (!ok || value < 0) {
                err(QString::fromLatin1(kUsage));
                return 1;
            }
            if (flag == QLatin1Char('w'))
                pid = pid_t(value);
            else
                timeoutMs = value * 1000;
            break;
        }
    }
    if (pid)
        waitFor(*pid, timeoutMs);
    else if (timeoutMs >= 0)
        ::usleep(useconds_t(timeoutMs) * 1000);
    else
        ::pause();
    return 0;
}

} // namespace

MACSIM_TOOL(QStringLiteral("caffeinate"), {QStringLiteral("/usr/bin/caffeinate")}, run, nullptr);
