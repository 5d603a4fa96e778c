#include "PeerCheck.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

// A line "<key>:\t<number>" of a /proc status-like file; nothing when missing.
std::optional<qint64> field(const QByteArray &path, const QByteArray &key)
{
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The colon belongs to the match, so a key that is only the beginning of a longer one is
        // passed over. With key "PPid", the line "PPid:\t812" leaves "\t812", which trims to 812.
        if (!line.startsWith(key + ':'))
            continue;
        bool ok = false;
        const qint64 v = line.mid(key.size() + 1).trimmed().toLongLong(&ok);
        return ok ? std::optional(v) : std::nullopt;
    }
    return std::nullopt;
}

// Tells the process folders of /proc from its other entries, such as "self". An empty name is no
// number.
bool allDigits(const char *name)
{
    if (!*name)
        return false;
    for (const char *c = name; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

// Whether the open files of process `pid` include `target` ("socket:[<inode>]").
bool holds(const char *pid, const QByteArray &target)
{
    const QByteArray dir = QByteArray("/proc/") + pid + "/fd";
    DIR *fds = ::opendir(dir.constData());
    if (!fds)
        return false;
    bool found = false;
    char link[64];
    while (const dirent *e = ::readdir(fds)) {
        if (e->d_name[0] == '.')
            continue;
        const ssize_t n = ::readlinkat(::dirfd(fds), e->d_name, link, sizeof link);
        // readlinkat() writes no terminating zero and returns -1 on failure, so the length is
        // compared before the bytes. The longest target, with a 20-digit inode, has 29 characters,
        // so a link cut off at 64 cannot match by accident.
        if (n == target.size() && std::memcmp(link, target.constData(), size_t(n)) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

// The namespace of `kind` ("user", "pid") that process `pid` ("self" for this
// one) runs in, by the device and inode of its /proc entry; nothing when it
// cannot be read.
std::optional<std::pair<dev_t, ino_t>> namespaceOf(const QByteArray &pid, const char *kind)
{
    struct stat st;
    if (::stat(("/proc/" + pid + "/ns/" + kind).constData(), &st) != 0)
        return std::nullopt;
    return std::pair(st.st_dev, st.st_ino);
}

} // namespace

// Keeps a reference to the socket, which must outlive this object. When the kernel names no peer,
// the pid stays 0 and refusal() stops at its first test.
PeerCheck::PeerCheck(const HelperSocket &socket)
    : m_socket(socket)
{
    const auto peer = socket.peer();
    if (!peer)
        return;
    m_uid = peer->uid;
    m_pid = peer->pid;
    // Without a pidfd this is negative, and the later tests go by the pid number alone.
    m_pidfd = socket.peerPidfd();
    if (m_pidfd >= 0) {
        // The pidfd names the process that connected, or -1 once it has ended.
        const auto pid = field("/proc/self/fdinfo/" + QByteArray::number(m_pidfd), "Pid");
        if (!pid || *pid != m_pid)
            m_pid = 0;
    }
}

PeerCheck::~PeerCheck()
{
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

// The kernel gives the resolved path, so callers must compare it with a canonical one. For an
// executable deleted since it was started, Linux appends " (deleted)", and the text no longer
// equals the plain path.
QString PeerCheck::executableOf(pid_t pid)
{
    char buf[4096];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buf, n)) : QString();
}

// Walks the open files of every numbered /proc entry, looking for a link such as "socket:[4242]"
// for inode 4242. A process is listed once, however many descriptors it has for the socket.
QList<pid_t> PeerCheck::holders(quint64 inode)
{
    const QByteArray target = "socket:[" + QByteArray::number(inode) + "]";
    QList<pid_t> found;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (const dirent *e = ::readdir(proc))
        if (allDigits(e->d_name) && holds(e->d_name, target))
            found << pid_t(std::atol(e->d_name));
    ::closedir(proc);
    return found;
}

QString PeerCheck::foreignNamespace() const
{
    const QByteArray pid = QByteArray::number(m_pid);
    for (const char *kind : {"user", "pid"}) {
        const auto own = namespaceOf("self", kind);
        const auto peer = namespaceOf(pid, kind);
        if (!own || !peer)
            return QStringLiteral("the %1 namespace of pid %2 cannot be told").arg(QLatin1String(kind)).arg(m_pid);
        if (*own != *peer)
            return QStringLiteral("pid %1 runs in another %2 namespace").arg(m_pid).arg(QLatin1String(kind));
    }
    return {};
}

// Signal 0 delivers nothing and only tests whether the process can be signalled. Through the pidfd
// the answer cannot be about a later process that was given the same number.
bool PeerCheck::stillRunning() const
{
    if (m_pidfd >= 0)
        return ::syscall(SYS_pidfd_send_signal, m_pidfd, 0, nullptr, 0) == 0;
    return ::kill(m_pid, 0) == 0;
}

// A child of the peer between fork and exec still runs the peer's own code, and
// drops the connection (opened close-on-exec) when it runs its program.
bool PeerCheck::forkOfPeer(pid_t other, const QString &exe) const
{
    const auto parent = field("/proc/" + QByteArray::number(other) + "/status", "PPid");
    // Only a direct child counts: a grandchild has another parent pid and is refused, as is a
    // process whose status cannot be read.
    return parent && *parent == m_pid && executableOf(other) == exe;
}

QString PeerCheck::refusal(uid_t uid, const QString &exe) const
{
    if (m_pid <= 0)
        return QStringLiteral("the connecting process has ended or is unknown");
    if (m_uid != uid)
        return QStringLiteral("pid %1 runs as uid %2").arg(m_pid).arg(m_uid);
    // Read before the liveness check below, which tells that this pid was still the
    // peer's while its namespaces were read.
    if (const QString other = foreignNamespace(); !other.isEmpty())
        return other;
    const QString running = executableOf(m_pid);
    if (running.isEmpty() || running != exe)
        return QStringLiteral("pid %1 runs %2").arg(m_pid).arg(running);
    const auto inode = m_socket.peerInode();
    if (!inode)
        return QStringLiteral("the holders of the connection of pid %1 cannot be told").arg(m_pid);
    const QList<pid_t> holding = holders(*inode);
    if (!holding.contains(m_pid))
        return QStringLiteral("pid %1 does not hold its connection").arg(m_pid);
    for (const pid_t other : holding)
        if (other != m_pid && !forkOfPeer(other, exe))
            return QStringLiteral("pid %1 shares its connection with pid %2 (%3)")
                .arg(m_pid)
                .arg(other)
                .arg(executableOf(other));
    if (!stillRunning())
        return QStringLiteral("pid %1 ended while it was checked").arg(m_pid);
    // Checked last: whatever arrived before the executable was read was written
    // before the process ran the served program.
    if (m_socket.pending() != 0)
        return QStringLiteral("pid %1 sent before it was checked").arg(m_pid);
    return {};
}
