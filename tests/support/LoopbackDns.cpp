/*
 * Answers DNS questions over UDP from a thread of its own, sending each query back with changed
 * header flags and no answer record added. The constructor binds the socket before it starts the
 * thread, and the destructor joins the thread before it closes the socket. The list of asked names
 * is the one container both threads touch while serving, so it is guarded by the mutex.
 */
#include "LoopbackDns.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString nameIn(const char *packet, ssize_t size)
{
    QStringList labels;
    for (ssize_t i = 12; i < size && packet[i] != 0; i += packet[i] + 1)
        labels << QString::fromLatin1(packet + i + 1, std::min<ssize_t>(packet[i], size - i - 1));
    return labels.join(QLatin1Char('.'));
}

} // namespace

LoopbackDns::LoopbackDns(QHash<QString, int> delays, QHash<QString, int> codes)
    : m_delays(std::move(delays))
    , m_codes(std::move(codes))
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() then reports.
    EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    socklen_t size = sizeof at;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&at), &size);
    m_port = ntohs(at.sin_port);
    // Started last, because serve() uses the socket at once.
    m_thread = std::thread([this] { serve(); });
}

LoopbackDns::~LoopbackDns()
{
    m_stop = true;
    // Returns after at most one poll interval, or after the delay being slept through.
    m_thread.join();
    ::close(m_fd);
}

QStringList LoopbackDns::asked() const
{
    QMutexLocker lock(&m_mutex);
    return m_asked;
}

// Handles one question at a time, so a delay also holds up the questions behind it.
void LoopbackDns::serve()
{
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        // The 20 ms limit lets the loop notice m_stop when nobody asks.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        char packet[512];
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got = ::recvfrom(m_fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (got < 12)
            continue;
        const QString name = nameIn(packet, got);
        {
            QMutexLocker lock(&m_mutex);
            // Noted before the delay is looked up, so unanswered names are listed too.
            m_asked << name;
        }
        if (!m_delays.contains(name))
            continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(m_delays.value(name)));
        // Copying the query keeps its id and question, by which the client matches the reply.
        QByteArray reply(packet, int(got));
        reply[2] = char(0x81); // a response, recursion desired
        reply[3] = char(0x80 | (m_codes.value(name) & 0x0f)); // recursion available, the name's code
        ::sendto(m_fd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<sockaddr *>(&from), fromSize);
    }
}
