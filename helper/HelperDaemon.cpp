#include "HelperDaemon.h"

#include "CommandRunner.h"
#include "PeerCheck.h"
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

// Control characters written as escapes, so that no text can start a line of its
// own; with `quotes`, also backslashes and double quotes, for a text in quotes.
QString escaped(const QString &text, bool quotes)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += quotes ? QStringLiteral("\\\\") : QStringLiteral("\\");
            break;
        case '"':
            out += quotes ? QStringLiteral("\\\"") : QStringLiteral("\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                || c.category() == QChar::Separator_Paragraph)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// Each argument in double quotes, escaped.
QString quoted(const QStringList &args)
{
    QStringList parts;
    for (const QString &a : args)
        parts << QLatin1Char('"') + escaped(a, true) + QLatin1Char('"');
    return parts.join(QLatin1Char(' '));
}

void log(const QString &line)
{
    const QByteArray b = (QStringLiteral("zorvek-helper: ") + escaped(line, false) + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fflush(stderr);
}

} // namespace

HelperDaemon::HelperDaemon(Options options, CommandPolicy policy)
    : m_options(std::move(options)), m_policy(std::move(policy))
{
}

std::optional<pid_t> HelperDaemon::acceptable(const HelperSocket &socket) const
{
    const PeerCheck peer(socket);
    const auto job = ServiceManagement::enabledJob(m_options.service);
    const QString refusal = job ? peer.refusal(job->uid, m_options.clientExe)
                                : QStringLiteral("%1 is not enabled").arg(m_options.service);
    if (!refusal.isEmpty()) {
        log(QStringLiteral("refused: ") + refusal);
        return std::nullopt;
    }
    log(QStringLiteral("accepted pid %1").arg(peer.pid()));
    return peer.pid();
}

void HelperDaemon::serve(HelperSocket socket) const
{
    // Who holds the connection is settled before anything it sent is read.
    const std::optional<pid_t> client = acceptable(socket);
    if (!client
        || socket.send(HelperMessage::greeting(), HelperSocket::Clock::now() + kQuietConnection) != HelperSocket::Io::Ok)
        return;
    for (;;) {
        QByteArray bytes;
        pid_t sender = -1;
        if (socket.receive(bytes, HelperSocket::Clock::now() + kQuietConnection, &sender) != HelperSocket::Io::Ok)
            return;
        // Every request comes from the checked process itself, never from another
        // that came to hold the connection after the check.
        if (sender != *client) {
            log(QStringLiteral("refused: a request on the connection of pid %1 came from pid %2").arg(*client).arg(sender));
            return;
        }
        const auto args = HelperMessage::decodeRequest(bytes);
        if (!args)
            return;
        HelperMessage::Reply reply{-2, QStringLiteral("Not handled by the helper.")};
        if (m_policy.allowed(*args))
            reply = CommandRunner::run(*args, m_options.commandLimit);
        log(QStringLiteral("pid %1 ran %2: %3").arg(*client).arg(quoted(*args)).arg(reply.status));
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
        // No room: closed before its greeting, so that the program asks for the
        // password instead.
        if (m_workers.size() >= kMaxConnections) {
            log(QStringLiteral("no room for another connection"));
            continue;
        }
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
