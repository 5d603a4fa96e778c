/*
 * Starts Xvfb as a child process and learns from a pipe which display number it picked. The parent
 * waits for that line before it builds the object, so an existing object has a server that
 * reported itself ready. The object owns the child and stops it in its destructor.
 */
#include "VirtualDisplay.h"

#include <QByteArray>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Xvfb writes the number of the display it chose to this descriptor once it listens.
constexpr int kDisplayFd = 3;
constexpr int kStartTimeoutMs = 10000;

// Reads the display number line; empty on timeout or when the server died.
QByteArray readDisplayNumber(int fd)
{
    QByteArray line;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The timeout applies to the wait for each byte, not to the whole line.
        if (poll(&p, 1, kStartTimeoutMs) <= 0)
            return {};
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            return {};
        if (c == '\n')
            return line;
        line += c;
    }
}

} // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start()
{
    const QByteArray xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    if (xvfb.isEmpty())
        return nullptr;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return nullptr;
    // Taken before the fork, so the child can compare it with its current parent.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        // The server must not outlive the program, even when the program is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the program died before prctl took effect, no signal would come; a changed parent
        // reveals that.
        if (getppid() != parent)
            _exit(1);
        // dup2 clears close-on-exec on the copy, but does nothing when both numbers are equal, so
        // the flag is then cleared by hand.
        if (fds[1] == kDisplayFd)
            fcntl(kDisplayFd, F_SETFD, 0);
        else
            dup2(fds[1], kDisplayFd);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const char *argv[] = {xvfb.constData(), "-displayfd", "3", "-screen", "0", "1600x1200x24",
                              "-nolisten", "tcp", nullptr};
        execv(argv[0], const_cast<char **>(argv));
        _exit(127);
    }
    // With the parent's write end closed, a server that dies causes end of file instead of a wait
    // for the timeout.
    close(fds[1]);
    const QByteArray number = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.isEmpty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return nullptr;
    }
    return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, QStringLiteral(":") + QString::fromLatin1(number)));
}

VirtualDisplay::VirtualDisplay(pid_t pid, const QString &name)
    : m_pid(pid)
    , m_name(name)
{
}

// Waiting reaps the child, which would otherwise stay as a zombie; it blocks until the server has
// ended.
VirtualDisplay::~VirtualDisplay()
{
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}
