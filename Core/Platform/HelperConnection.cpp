/*
 * Carries commands to a helper daemon over one HelperSocket, opened on the first call(). connect()
 * reaches the socket, starting the registered job if nobody listens, and greeted() waits for the
 * greeting before any request is sent; exchange() then sends one request and reads one reply.
 * fail() closes the socket and records m_error, which call() checks first, so a recorded failure
 * answers later calls without touching the socket again. One deadline, fixed at the start of
 * call(), covers all of these steps.
 */
#include "Platform/HelperConnection.h"

#include "Platform/HelperMessage.h"
#include "Platform/ServiceManagement.h"
#include "Platform/SystemRoot.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;

// How long a daemon started on demand may take to listen.
constexpr auto kStartLimit = 5s;

// Starts the job's program detached from this process (its own session, no
// terminal, not our child), acting on the same simulated Mac.
void launch(const ServiceManagement::Job &job)
{
    // The stores own the bytes that argv and envp point into, and must live until execve.
    // Everything is built before the fork because allocating memory is not async-signal-safe.
    std::vector<QByteArray> argStore;
    for (const QString &a : job.arguments)
        argStore.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const QByteArray rootVar = "ZORVEK_SYSTEM_ROOT=" + QFile::encodeName(SystemRoot::root());
    std::vector<QByteArray> envStore{rootVar};
    // 19 is the length of "ZORVEK_SYSTEM_ROOT=". The inherited entry is left out so that the
    // daemon sees only the value set above.
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "ZORVEK_SYSTEM_ROOT=", 19) != 0)
            envStore.emplace_back(*e);
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Only async-signal-safe calls between fork and exec.
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        ::setsid();
        // The middle process exits at once, so the daemon is adopted by another process and, not
        // being a session leader, cannot gain a controlling terminal. A failed fork returns -1 and
        // ends here too.
        if (::fork() != 0)
            ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Reaps the middle process, which would otherwise stay a zombie; the wait is short because it
    // exits straight after its fork.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

HelperConnection::Reply HelperConnection::timedOut()
{
    Reply r;
    r.timedOut = true;
    return r;
}

HelperConnection::Reply HelperConnection::unserved()
{
    Reply r;
    r.unserved = true;
    return r;
}

HelperConnection::HelperConnection(QString machService) : m_service(std::move(machService))
{
}

// The text stays in m_error, so this is for failures that end the connection for good.
HelperConnection::Reply HelperConnection::fail(const QString &description)
{
    m_socket.close();
    m_error = description;
    return Reply{false, false, -1, description};
}

HelperConnection::Reply HelperConnection::connect(HelperSocket::Deadline deadline)
{
    const QString path = HelperSocket::pathFor(m_service);
    int error = 0;
    m_socket = HelperSocket::connectTo(path, &error);
    if (m_socket.valid())
        return greeted(deadline);
    // ENOENT means there is no socket file, ECONNREFUSED a file nobody listens on. Other errors
    // would not be cured by starting the daemon.
    if (error == ENOENT || error == ECONNREFUSED) {
        if (const auto job = ServiceManagement::enabledJob(m_service)) {
            launch(*job);
            const auto startLimit = HelperSocket::Clock::now() + kStartLimit;
            while (!m_socket.valid()) {
                if (HelperSocket::Clock::now() >= deadline)
                    return timedOut();
                // Leaves the loop for the failure below, which reports the error of the last
                // attempt.
                if (HelperSocket::Clock::now() >= startLimit)
                    break;
                std::this_thread::sleep_for(20ms);
                m_socket = HelperSocket::connectTo(path, &error);
            }
            if (m_socket.valid())
                return greeted(deadline);
        }
    }
    return fail(QStringLiteral("The helper %1 could not be reached: %2")
                    .arg(m_service, QString::fromLocal8Bit(std::strerror(error))));
}

// Waits for the daemon's greeting on a fresh connection.
HelperConnection::Reply HelperConnection::greeted(HelperSocket::Deadline deadline)
{
    QByteArray first;
    switch (m_socket.receive(first, deadline)) {
    case HelperSocket::Io::Ok:
        // Success is a default Reply, whose status is still -1; call() therefore judges by the two
        // flags and m_error, not by status.
        if (first == HelperMessage::greeting())
            return {};
        return fail(QStringLiteral("The helper %1 sent a reply that could not be read.").arg(m_service));
    case HelperSocket::Io::TimedOut:
        // Called for its effects, closing the socket and recording the error; the reply returned
        // is the timed-out one.
        fail(QStringLiteral("The helper %1 did not answer.").arg(m_service));
        return timedOut();
    case HelperSocket::Io::Closed:
        // Does not go through fail(): m_error must stay empty for call() to be able to connect a
        // second time.
        m_socket.close();
        return unserved();
    case HelperSocket::Io::Failed:
        break;
    }
    return fail(QStringLiteral("The helper %1 closed the connection.").arg(m_service));
}

HelperSocket::Io HelperConnection::exchange(const QStringList &args, HelperSocket::Deadline deadline,
                                            QByteArray &reply)
{
    const HelperSocket::Io sent = m_socket.send(HelperMessage::encodeRequest(args), deadline);
    if (sent != HelperSocket::Io::Ok)
        return sent;
    return m_socket.receive(reply, deadline);
}

HelperConnection::Reply HelperConnection::call(const QStringList &args, std::chrono::milliseconds wait)
{
    if (m_unserved)
        return unserved();
    if (!m_error.isEmpty())
        return Reply{false, false, -1, m_error};
    const auto deadline = HelperSocket::Clock::now() + wait;
    if (!m_socket.valid()) {
        Reply r = connect(deadline);
        // A daemon leaving on idle just as we connected closes before greeting;
        // its successor is asked once.
        if (r.unserved)
            r = connect(deadline);
        // Two closures before a greeting in a row settle it, and later calls no longer try.
        if (r.unserved)
            m_unserved = true;
        if (r.timedOut || r.unserved || !m_error.isEmpty())
            return r;
    }
    QByteArray bytes;
    const HelperSocket::Io io = exchange(args, deadline, bytes);
    if (io != HelperSocket::Io::Ok) {
        // After a time-out a late reply must never be taken for the next command's.
        const Reply failed = fail(QStringLiteral("The helper %1 closed the connection.").arg(m_service));
        return io == HelperSocket::Io::TimedOut ? timedOut() : failed;
    }
    const auto reply = HelperMessage::decodeReply(bytes);
    if (!reply)
        return fail(QStringLiteral("The helper %1 sent a reply that could not be read.").arg(m_service));
    return Reply{false, false, reply->status, reply->text};
}
