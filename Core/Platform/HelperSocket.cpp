/*
 * Moves length-prefixed messages over a Unix stream socket and tells who is at the other end.
 * listenAt() and accept() serve the daemon's side, connectTo() the program's; each returns an
 * object that owns its descriptor, or an invalid one on failure. send() and receive() wait in
 * waitFor() and then make non-blocking calls, so a slow peer cannot hold them past the deadline.
 * The peer functions ask the kernel about the connection, while receive() can also name the
 * process that sent the bytes.
 */
#include "Platform/HelperSocket.h"

#include "Platform/SystemRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Linux 6.5 and later; Debian 12's headers predate it. getsockopt fails with
// ENOPROTOOPT on a kernel without it.
#if defined(__linux__) && !defined(SO_PEERPIDFD)
#define SO_PEERPIDFD 77
#endif

HelperSocket::~HelperSocket()
{
    close();
}

HelperSocket::HelperSocket(HelperSocket &&other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

HelperSocket &HelperSocket::operator=(HelperSocket &&other) noexcept
{
    if (this != &other) {
        // The descriptor held so far would leak if it were overwritten.
        close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void HelperSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString HelperSocket::pathFor(const QString &machService)
{
    const QString path = SystemRoot::path(QStringLiteral("/var/run/") + machService + QStringLiteral(".socket"));
    // Strictly less leaves room for the terminating zero: with Linux's 108-byte sun_path, 107
    // bytes fit.
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;
    // Too long a path is replaced by a short name made from its hash. Both ends derive the same
    // name as long as they share the path and the temporary directory.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir::tempPath() + QStringLiteral("/zorvek-") + QString::fromLatin1(hash) + QStringLiteral(".socket");
}

namespace {

std::optional<sockaddr_un> address(const QByteArray &name)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A longer name would overrun sun_path. errno is set so that connectTo() can report this like
    // a failed system call; the zeroed struct supplies the terminator.
    if (name.size() >= qsizetype(sizeof addr.sun_path)) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    return addr;
}

} // namespace

HelperSocket HelperSocket::listenAt(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const auto addr = address(name);
    if (!addr)
        return {};
    HelperSocket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.valid())
        return {};
    ::unlink(name.constData());
    const int on = 1;
    // bind fails on an existing file, hence the unlink before it. chmod follows because the umask
    // limits the mode bind creates, and connecting needs write permission. Listening comes last,
    // once mode and credentials are set up.
    if (::bind(s.m_fd, reinterpret_cast<const sockaddr *>(&*addr), sizeof *addr) != 0
        || ::chmod(name.constData(), 0666) != 0
        || ::setsockopt(s.m_fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 || ::listen(s.m_fd, 16) != 0)
        return {};
    return s;
}

HelperSocket HelperSocket::accept(Deadline deadline) const
{
    if (waitFor(POLLIN, deadline) != Io::Ok)
        return {};
    HelperSocket s(::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC));
    const int on = 1;
    // receive() can name a sender only if the kernel attaches credentials, so a connection that
    // cannot have them is closed instead of returned.
    if (s.valid() && ::setsockopt(s.m_fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
        s.close();
    return s;
}

// `error` must not be null: it gets errno on failure and 0 on success. HelperConnection decides by
// it whether to start the daemon.
HelperSocket HelperSocket::connectTo(const QString &path, int *error)
{
    const auto addr = address(QFile::encodeName(path));
    if (!addr) {
        *error = errno;
        return {};
    }
    HelperSocket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.valid()) {
        *error = errno;
        return {};
    }
    int rc;
    do {
        rc = ::connect(s.m_fd, reinterpret_cast<const sockaddr *>(&*addr), sizeof *addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        *error = errno;
        return {};
    }
    *error = 0;
    return s;
}

HelperSocket::Io HelperSocket::waitFor(short events, Deadline deadline) const
{
    for (;;) {
        int timeout = -1;
        if (deadline != Deadline::max()) {
            // Rounded up, so 0.4 ms left polls for 1 ms; rounding down would give 0 and a time-out
            // too early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return Io::TimedOut;
            // The cap keeps the value within poll's int, and the loop carries on: 150 s is waited
            // as 60, 60 and 30.
            timeout = int(std::min<long long>(left, 60'000));
        }
        pollfd p{m_fd, events, 0};
        const int n = ::poll(&p, 1, timeout);
        // poll also returns for a hang-up or an error; the read or write that follows finds out
        // which.
        if (n > 0)
            return Io::Ok;
        if (n < 0 && errno != EINTR)
            return Io::Failed;
    }
}

HelperSocket::Io HelperSocket::send(const QByteArray &message, Deadline deadline)
{
    if (!valid() || quint32(message.size()) > kMaxMessage)
        return Io::Failed;
    QByteArray bytes(4, Qt::Uninitialized);
    // A 5-byte message goes out as 9 bytes, starting with 00 00 00 05.
    qToBigEndian(quint32(message.size()), bytes.data());
    bytes.append(message);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (const Io w = waitFor(POLLOUT, deadline); w != Io::Ok)
            return w;
        // Writable does not mean there is room for everything, so partial sends and EAGAIN go
        // round again. MSG_NOSIGNAL makes a closed peer an EPIPE error where SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EPIPE)
            return Io::Closed;
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return Io::Failed;
    }
    return Io::Ok;
}

namespace {

// One recv; with `sender`, also the process the kernel recorded for the bytes, -1
// when there is no record. Bytes of different senders never come in one piece.
ssize_t receiveSome(int fd, char *data, size_t size, pid_t *sender)
{
    if (!sender)
        return ::recv(fd, data, size, MSG_DONTWAIT);
    iovec io{data, size};
    // Aligned because the CMSG macros read it as cmsghdr structures.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    *sender = -1;
    // The control data is only looked at when bytes arrived; on failure the loop is skipped and
    // errno stays as recvmsg left it for readExactly.
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); n > 0 && c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred cred;
            std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
            *sender = cred.pid;
        } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            // Descriptors are never taken: close whatever came along.
            const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            // Two descriptors make cmsg_len 8 bytes longer than an empty record's, so count is 2.
            for (size_t i = 0; i < count; ++i) {
                int passed;
                std::memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof passed);
                ::close(passed);
            }
        }
    }
    return n;
}

} // namespace

HelperSocket::Io HelperSocket::readExactly(char *data, size_t size, Deadline deadline, pid_t *sender)
{
    size_t got = 0;
    while (got < size) {
        if (const Io w = waitFor(POLLIN, deadline); w != Io::Ok)
            return w;
        pid_t from = -1;
        const ssize_t n = receiveSome(m_fd, data + got, size - got, sender ? &from : nullptr);
        if (n > 0) {
            got += size_t(n);
            // 0 stands for nothing read yet. The first piece sets the sender and a differing one
            // turns it to -1 for good: pieces from 41 and 41 give 41, while 41, 52, 41 give -1.
            if (sender && (*sender == 0 || *sender != from))
                *sender = *sender == 0 ? from : -1;
        } else if (n == 0 || errno == ECONNRESET) {
            // Zero bytes from a stream socket means the peer has closed its end. A message cut off
            // halfway ends here as well.
            return Io::Closed;
        } else if (errno != EINTR && errno != EAGAIN) {
            return Io::Failed;
        }
    }
    return Io::Ok;
}

HelperSocket::Io HelperSocket::receive(QByteArray &message, Deadline deadline)
{
    return receive(message, deadline, nullptr);
}

HelperSocket::Io HelperSocket::receive(QByteArray &message, Deadline deadline, pid_t *sender)
{
    if (!valid())
        return Io::Failed;
    // Reset once for both reads, so prefix and body must come from the same process for it to be
    // named.
    if (sender)
        *sender = 0;
    char head[4];
    if (const Io r = readExactly(head, sizeof head, deadline, sender); r != Io::Ok)
        return r;
    const quint32 size = qFromBigEndian<quint32>(head);
    // Checked before the buffer is resized, so a prefix cannot demand more memory than
    // kMaxMessage. A size of 0 is valid and gives an empty message.
    if (size > kMaxMessage)
        return Io::Failed;
    message.resize(qsizetype(size));
    return readExactly(message.data(), size, deadline, sender);
}

std::optional<HelperSocket::Peer> HelperSocket::peer() const
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // These credentials were recorded when the connection was set up and do not change if the
    // descriptor is later passed to another process, unlike the sender that receive() reports.
    if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return std::nullopt;
    return Peer{cred.pid, cred.uid};
}

int HelperSocket::peerPidfd() const
{
    // A pidfd refers to the process itself, so a reused process id cannot mislead its holder. The
    // caller owns the descriptor and must close it.
    int pidfd = -1;
    socklen_t len = sizeof pidfd;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &len) != 0 || len != sizeof pidfd)
        return -1;
    return pidfd;
}

std::optional<quint64> HelperSocket::peerInode() const
{
    struct stat own;
    if (::fstat(m_fd, &own) != 0)
        return std::nullopt;
    // No socket option gives the peer's inode, so the kernel's socket diagnostics are asked about
    // our own socket, found by its inode, with the peer included in the answer.
    const int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0)
        return std::nullopt;
    struct
    {
        nlmsghdr head;
        unix_diag_req req;
    } ask{};
    ask.head.nlmsg_len = sizeof ask;
    ask.head.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.head.nlmsg_flags = NLM_F_REQUEST;
    ask.req.sdiag_family = AF_UNIX;
    // All bits set match a socket in any state, and for the cookie they mean that none is given,
    // leaving the inode to pick the socket.
    ask.req.udiag_states = ~0u;
    ask.req.udiag_ino = quint32(own.st_ino);
    ask.req.udiag_show = UDIAG_SHOW_PEER;
    ask.req.udiag_cookie[0] = ask.req.udiag_cookie[1] = ~0u;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    std::optional<quint64> peer;
    alignas(nlmsghdr) char answer[8192];
    if (::sendto(nl, &ask, sizeof ask, 0, reinterpret_cast<const sockaddr *>(&kernel), sizeof kernel) == ssize_t(sizeof ask)) {
        pollfd p{nl, POLLIN, 0};
        // Waits at most two seconds; without an answer the result stays empty.
        const ssize_t n = ::poll(&p, 1, 2000) == 1 ? ::recv(nl, answer, sizeof answer, MSG_DONTWAIT) : -1;
        const auto *head = reinterpret_cast<const nlmsghdr *>(answer);
        if (n > 0 && NLMSG_OK(head, size_t(n)) && head->nlmsg_type == SOCK_DIAG_BY_FAMILY
            && head->nlmsg_len >= NLMSG_LENGTH(sizeof(unix_diag_msg))) {
            const auto *msg = static_cast<const unix_diag_msg *>(NLMSG_DATA(head));
            // Accepts only an answer about our own socket, not one about another inode.
            if (msg->udiag_ino == quint32(own.st_ino)) {
                // What follows the fixed message is a run of attributes; `left` counts their bytes
                // down so that RTA_OK stops at the end.
                int left = int(head->nlmsg_len - NLMSG_LENGTH(sizeof *msg));
                for (auto *a = reinterpret_cast<const rtattr *>(msg + 1); RTA_OK(a, left); a = RTA_NEXT(a, left))
                    if (a->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(a) >= sizeof(quint32))
                        peer = *static_cast<const quint32 *>(RTA_DATA(a));
            }
        }
    }
    ::close(nl);
    return peer;
}

qsizetype HelperSocket::pending() const
{
    // Counts raw unread bytes, length prefixes included: a waiting 5-byte message shows as 9. -1
    // means the query failed.
    int n = 0;
    return ::ioctl(m_fd, FIONREAD, &n) == 0 ? qsizetype(n) : -1;
}
