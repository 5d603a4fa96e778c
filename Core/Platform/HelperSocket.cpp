#include "Platform/HelperSocket.h"

#include "Platform/SystemRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir::tempPath() + QStringLiteral("/zorvek-") + QString::fromLatin1(hash) + QStringLiteral(".socket");
}

namespace {

std::optional<sockaddr_un> address(const QByteArray &name)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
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
    if (::bind(s.m_fd, reinterpret_cast<const sockaddr *>(&*addr), sizeof *addr) != 0
        || ::chmod(name.constData(), 0666) != 0 || ::listen(s.m_fd, 16) != 0)
        return {};
    return s;
}

HelperSocket HelperSocket::accept(Deadline deadline) const
{
    if (waitFor(POLLIN, deadline) != Io::Ok)
        return {};
    return HelperSocket(::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC));
}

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
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return Io::TimedOut;
            timeout = int(std::min<long long>(left, 60'000));
        }
        pollfd p{m_fd, events, 0};
        const int n = ::poll(&p, 1, timeout);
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
    qToBigEndian(quint32(message.size()), bytes.data());
    bytes.append(message);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (const Io w = waitFor(POLLOUT, deadline); w != Io::Ok)
            return w;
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

HelperSocket::Io HelperSocket::readExactly(char *data, size_t size, Deadline deadline)
{
    size_t got = 0;
    while (got < size) {
        if (const Io w = waitFor(POLLIN, deadline); w != Io::Ok)
            return w;
        const ssize_t n = ::recv(m_fd, data + got, size - got, MSG_DONTWAIT);
        if (n > 0)
            got += size_t(n);
        else if (n == 0 || errno == ECONNRESET)
            return Io::Closed;
        else if (errno != EINTR && errno != EAGAIN)
            return Io::Failed;
    }
    return Io::Ok;
}

HelperSocket::Io HelperSocket::receive(QByteArray &message, Deadline deadline)
{
    if (!valid())
        return Io::Failed;
    char head[4];
    if (const Io r = readExactly(head, sizeof head, deadline); r != Io::Ok)
        return r;
    const quint32 size = qFromBigEndian<quint32>(head);
    if (size > kMaxMessage)
        return Io::Failed;
    message.resize(qsizetype(size));
    return readExactly(message.data(), size, deadline);
}

std::optional<HelperSocket::Peer> HelperSocket::peer() const
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return std::nullopt;
    return Peer{cred.pid, cred.uid};
}
