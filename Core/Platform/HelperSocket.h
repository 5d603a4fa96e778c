#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <sys/types.h>

// One end of the Unix-domain stream socket between the program and a helper daemon,
// carrying length-prefixed messages (a 32-bit big-endian byte count, then the bytes).
// Owns its file descriptor.
class HelperSocket
{
public:
    using Clock = std::chrono::steady_clock;
    using Deadline = Clock::time_point;
    enum class Io { Ok, Closed, TimedOut, Failed };
    struct Peer
    {
        pid_t pid = 0;
        uid_t uid = 0;
    };

    static constexpr quint32 kMaxMessage = 1 << 20;

    HelperSocket() = default;
    explicit HelperSocket(int fd) : m_fd(fd) {}
    ~HelperSocket();
    HelperSocket(HelperSocket &&other) noexcept;
    HelperSocket &operator=(HelperSocket &&other) noexcept;
    HelperSocket(const HelperSocket &) = delete;
    HelperSocket &operator=(const HelperSocket &) = delete;

    // Where the daemon of a Mach service listens: in the simulated Mac's /var/run,
    // or, when that path is too long for a socket address, in the temporary folder
    // under a name made from it.
    static QString pathFor(const QString &machService);

    // Connects to the socket at `path`. On failure the socket is invalid and
    // `error` holds errno.
    static HelperSocket connectTo(const QString &path, int *error);

    // Listens at `path` (replacing a stale socket file there), open to every local
    // user: who is served is decided per connection. Invalid on failure (errno set).
    static HelperSocket listenAt(const QString &path);
    // The next connection waiting on a listening socket, or an invalid socket. The
    // kernel records the sending process of every byte that arrives on it.
    HelperSocket accept(Deadline deadline) const;

    bool valid() const { return m_fd >= 0; }
    void close();

    Io send(const QByteArray &message, Deadline deadline);
    // Closed: the other end closed before a whole message arrived.
    // Failed: also a message over kMaxMessage.
    Io receive(QByteArray &message, Deadline deadline);
    // The same on an accepted socket; `sender` is the process that sent the whole
    // message as the kernel recorded it, or -1 when its bytes came from several
    // processes or without a record.
    Io receive(QByteArray &message, Deadline deadline, pid_t *sender);

    // The connected process as the kernel recorded it when the connection was made.
    std::optional<Peer> peer() const;
    // The same process as a pidfd, which the caller owns; -1 when the kernel has no
    // SO_PEERPIDFD (before Linux 6.5).
    int peerPidfd() const;
    // The inode of the other end's socket, as the kernel's socket diagnostics tell
    // it; nothing when they cannot.
    std::optional<quint64> peerInode() const;
    // Bytes that have arrived and not been read; -1 when that cannot be told.
    qsizetype pending() const;

private:
    Io waitFor(short events, Deadline deadline) const;
    Io readExactly(char *data, size_t size, Deadline deadline, pid_t *sender);

    int m_fd = -1;
};
