#include "HelperDaemon.h"

#include "CommandRunner.h"
#include "Platform/HelperMessage.h"
#include "Platform/ServiceManagement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A connection that sends nothing for this long is closed.
constexpr auto kQuietConnection = 120s;
constexpr size_t kMaxConnections = 16;

void log(const QString &line)
{
    const QByteArray b = (QStringLiteral("zorvek-helper: ") + line + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fflush(stderr);
}

QString executableOf(pid_t pid)
{
    char buf[4096];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buf, n)) : QString();
}

} // namespace

HelperDaemon::HelperDaemon(Options options, CommandPolicy policy)
    : m_options(std::move(options)), m_policy(std::move(policy))
{
}

bool HelperDaemon::acceptable(const HelperSocket &socket) const
{
    const auto peer = socket.peer();
    if (!peer)
        return false;
    const auto job = ServiceManagement::enabledJob(m_options.service);
    const QString exe = executableOf(peer->pid);
    const bool ok = job && job->uid == peer->uid && !exe.isEmpty() && exe == m_options.clientExe;
    if (!ok)
        log(QStringLiteral("refused pid %1 (uid %2, %3)").arg(peer->pid).arg(peer->uid).arg(exe));
    return ok;
}

void HelperDaemon::serve(HelperSocket socket) const
{
    for (;;) {
        QByteArray bytes;
        if (socket.receive(bytes, HelperSocket::Clock::now() + kQuietConnection) != HelperSocket::Io::Ok)
            return;
        const auto args = HelperMessage::decodeRequest(bytes);
        if (!args)
            return;
        HelperMessage::Reply reply{-2, QStringLiteral("Not handled by the helper.")};
        if (m_policy.allowed(*args))
            reply = CommandRunner::run(*args, m_options.commandLimit);
        log(QStringLiteral("%1: %2").arg(args->value(0)).arg(reply.status));
        if (socket.send(HelperMessage::encodeReply(reply), HelperSocket::Clock::now() + kQuietConnection)
            != HelperSocket::Io::Ok)
            return;
    }
}

void HelperDaemon::reap(bool all)
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (all || it->done->load()) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

int HelperDaemon::exec()
{
    QDir().mkpath(QFileInfo(m_options.socketPath).absolutePath());
    // One daemon per socket. One started while another is leaving waits for it;
    // one started beside a running one leaves quietly.
    QLockFile lock(m_options.socketPath + QStringLiteral(".lock"));
    if (!lock.tryLock(2000)) {
        log(QStringLiteral("another helper serves %1").arg(m_options.socketPath));
        return 0;
    }
    const HelperSocket listener = HelperSocket::listenAt(m_options.socketPath);
    if (!listener.valid()) {
        log(QStringLiteral("cannot listen on %1: %2").arg(m_options.socketPath, QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }

    auto lastActive = HelperSocket::Clock::now();
    for (;;) {
        reap(false);
        if (!m_workers.empty())
            lastActive = HelperSocket::Clock::now();
        else if (m_options.idleExit.count() > 0 && HelperSocket::Clock::now() - lastActive >= m_options.idleExit)
            break;
        HelperSocket client = listener.accept(HelperSocket::Clock::now() + 100ms);
        if (!client.valid())
            continue;
        lastActive = HelperSocket::Clock::now();
        if (m_workers.size() >= kMaxConnections || !acceptable(client))
            continue;
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_workers.push_back({std::thread([this, done, s = std::move(client)]() mutable {
                                 serve(std::move(s));
                                 done->store(true);
                             }),
                             done});
    }
    reap(true);
    ::unlink(QFile::encodeName(m_options.socketPath).constData());
    return 0;
}
