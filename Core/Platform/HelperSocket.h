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
    // The next connection waiting on a listening socket, or an invalid socket.
    HelperSocket accept(Deadline deadline) const;

    bool valid() const { return m_fd >= 0; }
    void close();

    Io send(const QByteArray &message, Deadline deadline);
    // Closed: the other end closed before a whole message arrived.
    // Failed: also a message over kMaxMessage.
    Io receive(QByteArray &message, Deadline deadline);

    // The connected process as the kernel recorded it when the connection was made.
    std::optional<Peer> peer() const;

private:
    Io waitFor(short events, Deadline deadline) const;
    Io readExactly(char *data, size_t size, Deadline deadline);

    int m_fd = -1;
};
