/*
 * Serves canned HTTP answers through Qt's event loop, without a thread. Each connection's bytes
 * collect on its socket until a whole request is there; serve() then records it, picks an answer,
 * writes it and closes the connection. The test sets answers by path beforehand and reads the
 * recorded requests afterwards.
 */
#include "support/LoopbackServer.h"

#include <QTcpSocket>

LoopbackServer::LoopbackServer()
{
    // No port is given, so the system chooses a free one and url() has to ask for it.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackServer::url(const QString &path) const
{
    // The path is put in last, so a percent escape in it cannot be mistaken for a place marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackServer::answer(const QString &path, Answer answer)
{
    m_answers.insert(path, std::move(answer));
}

void LoopbackServer::queue(const QString &path, QList<Answer> answers)
{
    m_queued[path] += std::move(answers);
}

void LoopbackServer::serve(QTcpSocket *socket)
{
    // A request may arrive in pieces. Keeping them on the socket lets each call start again from
    // the full text so far.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // Header names are case-insensitive, so the search uses a lower-case copy; target and body
    // come from the original bytes.
    const QByteArray head = request.left(headEnd).toLower();
    qsizetype length = 0;
    // 17 is the length of the searched text: CR, LF and the 15 characters of "content-length:".
    // Without this header the body counts as empty.
    if (const qsizetype at = head.indexOf("\r\ncontent-length:"); at >= 0)
        length = head.mid(at + 17, head.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
    if (request.size() < headEnd + 4 + length)
        return;
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = QString::fromUtf8(line.value(1));
    m_requests << target;
    m_methods << QString::fromUtf8(line.value(0));
    m_bodies << request.mid(headEnd + 4, length);
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    QList<Answer> &queued = m_queued[path];
    const Answer a = !queued.isEmpty() ? queued.takeFirst() : m_answers.value(path, Answer{404, "not found"});
    socket->write("HTTP/1.1 " + QByteArray::number(a.status) + " Answer\r\nContent-Type: application/octet-stream\r\n"
                  "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body);
    // Closes after the pending bytes are sent, and the disconnected signal then deletes the
    // socket.
    socket->disconnectFromHost();
}
