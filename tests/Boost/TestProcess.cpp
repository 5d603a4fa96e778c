/*
 * Starts, probes and ends real Linux child processes for the tests. The constructor launches a
 * program and waits until /proc shows it under its own path; quit() kills and reaps it, and the
 * destructor goes through quit() too. makeBundle() returns the executable path that the
 * constructor takes. The static probes ask the kernel about an id, so they also work for processes
 * and threads that no object here started.
 */
#include "TestProcess.h"

#include "Platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <linux/ioprio.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

TestProcess::TestProcess(const QString &executable, std::optional<uid_t> uid)
{
    const QByteArray path = QFile::encodeName(executable);
    if (uid) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The group changes first, because once setuid() has given up root, setgid() would be
            // refused. The uid doubles as the group id.
            if (::setgid(*uid) != 0 || ::setuid(*uid) != 0)
                ::_exit(126);
            char *argv[] = {const_cast<char *>(path.constData()), nullptr};
            ::execve(path.constData(), argv, environ);
            ::_exit(127);
        }
        m_pid = child;
    } else {
        char *argv[] = {const_cast<char *>(path.constData()), nullptr};
        pid_t child = 0;
        if (::posix_spawn(&child, path.constData(), nullptr, nullptr, argv, environ) == 0)
            m_pid = child;
    }
    EXPECT_GT(m_pid, 0) << "cannot start " << executable.toStdString();
    // Started once the child runs the program rather than the forked test.
    const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(m_pid);
    // Up to 1000 tries, a millisecond apart. /proc ends each argument with a NUL, and comparing it
    // as well keeps a longer path with the same beginning from matching.
    for (int i = 0; i < 1000 && m_pid > 0; ++i) {
        QFile f(cmdline);
        if (f.open(QIODevice::ReadOnly) && f.readAll().startsWith(path + '\0'))
            break;
        ::usleep(1000);
    }
}

TestProcess::~TestProcess()
{
    quit();
}

bool TestProcess::running() const
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // Zero means the child has not ended. A child that has ended is reaped by this call.
    return ::waitpid(m_pid, &status, WNOHANG) == 0;
}

void TestProcess::quit()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Makes a second quit(), such as the destructor's, do nothing.
    m_pid = 0;
}

void TestProcess::copyProgram(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy() does not overwrite, so an earlier copy has to go first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVEK_BIN_DIR "/macsim-app"), path)) << path.toStdString();
}

QString TestProcess::makeBundle(const QString &bundle, const QVariantMap &info)
{
    QVariantMap plist = info;
    const QString name = QFileInfo(bundle).completeBaseName();
    // Without an explicit name, /x/Foo.app gets the executable Foo.
    if (!plist.contains(QStringLiteral("CFBundleExecutable")))
        plist.insert(QStringLiteral("CFBundleExecutable"), name);
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), plist);
    const QString exe = bundle + QStringLiteral("/Contents/MacOS/") + plist.value(QStringLiteral("CFBundleExecutable")).toString();
    copyProgram(exe);
    return exe;
}

bool TestProcess::alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may contain some itself, so the state letter is
    // taken two characters after the last one: Z in "12 (a) b) Z 1".
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

QString TestProcess::band(qint32 pid)
{
    const int policy = ::sched_getscheduler(pid);
    const long io = ::syscall(SYS_ioprio_get, IOPRIO_WHO_PROCESS, pid);
    if (policy < 0 || io < 0)
        return QStringLiteral("gone");
    const int ioClass = int(IOPRIO_PRIO_CLASS(io));
    if (policy == SCHED_IDLE && ioClass == IOPRIO_CLASS_IDLE)
        return QStringLiteral("background");
    if (policy == SCHED_OTHER && ioClass == IOPRIO_CLASS_NONE)
        return QStringLiteral("normal");
    return QStringLiteral("mixed");
}
