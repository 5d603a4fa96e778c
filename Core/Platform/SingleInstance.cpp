/*
 * Lets one copy of the program own a local socket name and has later copies ask it to reopen.
 * claim first sends the request to whoever listens on the name; only when that fails does it start
 * listening itself. In the owning copy, each request line that arrives becomes a reopenRequested
 * signal.
 */
#include "SingleInstance.h"

#include "FileLock.h"

#include <QDir>
#include <QLocalSocket>

namespace {

const QByteArray kReopen = "reopen\n";
constexpr int kAnswerMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Data may arrive in pieces; until the newline is there, the next readyRead is
                // awaited.
                if (!socket->canReadLine())
                    return;
                if (socket->readLine(64) == kReopen)
                    emit reopenRequested();
                socket->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::requestReopen(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(kReopen);
    const bool sent = socket.waitForBytesWritten(kAnswerMs);
    socket.disconnectFromServer();
    return sent;
}

bool SingleInstance::claim()
{
    // Two copies starting at once must not both take the name.
    FileLock lock(QDir::temp().filePath(m_name + QStringLiteral(".lock")));
    // Must come before removeServer, which would otherwise take the socket away from a running
    // copy.
    if (requestReopen(m_name))
        return false;
    // A copy that crashed leaves its socket file behind.
    QLocalServer::removeServer(m_name);
    m_server.listen(m_name);
    return true;
}
