#include "System/Shell.h"

#include "Platform/SystemRoot.h"
#include "System/PrivilegedHelper.h"
#include "System/ZorError.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Owns a file descriptor.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes the descriptor held so far before taking the new one; with no argument it only
    // closes.
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

bool makePipe(Fd &readEnd, Fd &writeEnd)
{
    int fds[2];
    // Close-on-exec is set as the pipe is created, so a process started by another thread at that
    // moment does not keep the ends open. The dup2 copies made for the child lose the flag and
    // survive its exec.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

ShellResult launchError(const QString &path, int error)
{
    ShellResult r;
    r.status = -1;
    r.err = QStringLiteral("The program %1 could not be started: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(error)));
    return r;
}

// Tells whether the child has ended without reaping it: WNOWAIT leaves its status for the waitpid
// in run(). With WNOHANG the call also succeeds while the child still runs, and then si_pid stays
// 0, hence the zeroed info.
bool exited(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Reads both pipes until both are closed, so neither can block the other.
// A process forked elsewhere in this program, or one the child left running,
// can hold copies of the pipes: once the child itself has ended, what it wrote
// is read and the pipes are left.
void drain(pid_t pid, int outFd, int errFd, QByteArray &out, QByteArray &err)
{
    std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
    std::array<QByteArray *, 2> sinks{&out, &err};
    char buffer[16384];
    int open = 2;
    bool ended = false;
    while (open > 0) {
        // The 50 ms limit lets the loop notice the child's end even if someone else holds a pipe
        // open. After that a zero timeout only picks up what is already there.
        const int n = ::poll(fds.data(), fds.size(), ended ? 0 : 50);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (n == 0) {
            if (ended)
                break; // the child is gone and the pipes are empty
            // Not a reason to stop yet: the child may have written between the poll timing out and
            // this check, so one more round reads the rest.
            ended = exited(pid);
            continue;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            // A hang-up also sets revents, and read then returns 0 once the remaining bytes are
            // consumed.
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, got);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // poll skips negative descriptors, so the other pipe can go on alone. The
                // descriptor itself is closed by its owner in run().
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

QString decode(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).trimmed();
}

} // namespace

namespace Shell {

ShellResult run(const QString &path, const QStringList &args)
{
    const QByteArray exe = QFile::encodeName(SystemRoot::path(path));
    std::vector<QByteArray> storage;
    storage.reserve(size_t(args.size()) + 1);
    storage.push_back(QFile::encodeName(path));
    for (const QString &a : args)
        storage.push_back(a.toUtf8());
    std::vector<char *> argv;
    argv.reserve(storage.size() + 1);
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    Fd outRead, outWrite, errRead, errWrite, execRead, execWrite;
    if (!makePipe(outRead, outWrite) || !makePipe(errRead, errWrite) || !makePipe(execRead, execWrite))
        return launchError(path, errno);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return launchError(path, errno);
    if (pid == 0) {
        // Only async-signal-safe calls from here on. The tool must not outlive the
        // program, even when the program is killed; a program already gone by the
        // time the wish is made is caught by the check after it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        if (::dup2(outWrite.get(), STDOUT_FILENO) >= 0 && ::dup2(errWrite.get(), STDERR_FILENO) >= 0)
            ::execve(exe.constData(), argv.data(), environ);
        const int error = errno;
        while (::write(execWrite.get(), &error, sizeof error) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    }
    outWrite.reset();
    errWrite.reset();
    execWrite.reset();
    // The exec pipe closes unread when the program started; otherwise it holds errno.
    int execError = 0;
    ssize_t got = 0;
    while ((got = ::read(execRead.get(), &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    if (got > 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return launchError(path, execError);
    }

    QByteArray out, err;
    drain(pid, outRead.get(), errRead.get(), out, err);

    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    ShellResult r;
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        r.status = WTERMSIG(wstatus);
    else
        r.status = -1;
    r.out = decode(out);
    r.err = decode(err);
    return r;
}

QString adminStatement(const QString &script)
{
    QString escaped = script;
    // Backslashes go first; done second, this would double the ones added before the quotes. The
    // text say "hi" becomes say \"hi\".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("do shell script \"") + escaped
           + QStringLiteral("\" with administrator privileges");
}

void runAsAdmin(const QList<Command> &commands)
{
    if (commands.isEmpty())
        return;
    const PrivilegedHelper::Result helper = PrivilegedHelper::run(commands);
    // An unhandled result is not a failure: it leads to the password prompt below.
    if (helper.handled) {
        if (helper.error)
            throw ZorError::admin(*helper.error);
        return;
    }
    QStringList lines;
    lines.reserve(commands.size());
    for (const Command &c : commands)
        lines << c.line();
    // Joined with &&, the commands share one prompt and stop at the first that fails; those before
    // it stay applied.
    const ShellResult r = run(QStringLiteral("/usr/bin/osascript"),
                              {QStringLiteral("-e"), adminStatement(lines.join(QStringLiteral(" && ")))});
    if (r.status == 0)
        return;
    // AppleScript reports a cancelled dialog as error -128, which gets a readable message in place
    // of the raw error text.
    if (r.err.contains(QLatin1String("-128")))
        throw ZorError::admin(QStringLiteral("Cancelled: no administrator password was given."));
    throw ZorError::admin(r.err);
}

} // namespace Shell
