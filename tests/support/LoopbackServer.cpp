#include "support/LoopbackServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// Only one piece is held in memory, however large the answer sent.
LoopbackServer::Answer LoopbackServer::Answer::huge(QByteArray piece, qint64 times, bool announced)
{
    Answer a;
    a.body = std::move(piece);
    a.repeat = times;
    a.announced = announced;
    return a;
}

LoopbackServer::Answer LoopbackServer::Answer::trickle(QByteArray body, int everyMs)
{
    Answer a;
    a.body = std::move(body);
    a.trickleMs = everyMs;
    return a;
}

LoopbackServer::LoopbackServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all are taken.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

// Stays in force for the path until replaced, unlike queued answers.
void LoopbackServer::answer(const QString &path, Answer answer)
{
    m_answers.insert(path, std::move(answer));
}

// Each queued answer is used once, in order, and goes before the lasting one.
void LoopbackServer::queue(const QString &path, QList<Answer> answers)
{
    m_queued[path] += std::move(answers);
}

void LoopbackServer::serve(QTcpSocket *socket)
{
    // A request may arrive in parts, and this runs for each. What came so far is kept on the
    // socket, and nothing is answered until head and body are complete.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // Lower case lets the header be found however the client spells it.
    const QByteArray head = request.left(headEnd).toLower();
    qsizetype length = 0;
    // The 17 skips the line break and "content-length:", 2 + 15 characters. Without the header the
    // length stays 0.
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
    send(socket, a);
}

// The connection stays open without a byte, so the client has to give up by itself.
LoopbackServer::Answer LoopbackServer::Answer::never()
{
    Answer a;
    a.silent = true;
    return a;
}

void LoopbackServer::send(QTcpSocket *socket, const Answer &a)
{
    if (a.silent)
        return;
    // A piece of 1024 bytes repeated 3072 times makes 3,145,728.
    const qint64 size = a.body.size() * a.repeat;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " Answer\r\nContent-Type: " + a.contentType + "\r\n";
    // Without a length, the closing of the connection marks the body's end.
    if (a.announced)
        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n");
    // What is still to send, written as the client takes it.
    auto sent = std::make_shared<qint64>(0);
    // Becomes null when the socket is deleted, which the callbacks check before they write.
    QPointer<QTcpSocket> guard(socket);
    // Gives the next bytes, up to the end of the current copy of the body: with 1024 bytes and
    // 1500 sent, it starts at 476 and gives at most 548. The counter is shared, so each callback
    // sees the same progress. qMax avoids a division by zero for an empty body.
    const auto piece = [a, size, sent](qint64 most) {
        const qint64 at = *sent % qMax<qint64>(1, a.body.size());
        const QByteArray bytes = a.body.mid(at, qMin(most, size - *sent));
        *sent += bytes.size();
        return bytes;
    };
    if (a.trickleMs > 0) {
        // Owned by the socket, so it ends with it.
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [guard, timer, piece, sent, size] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return timer->stop();
            // Reached one tick after the last byte was written.
            if (*sent >= size) {
                timer->stop();
                guard->disconnectFromHost();
                return;
            }
            guard->write(piece(1));
        });
        timer->start(a.trickleMs);
        return;
    }
    const auto fill = [guard, piece, sent, size] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        // Keeps about 1 MiB waiting at most; bytesWritten calls this again as the client takes
        // data.
        while (*sent < size && guard->bytesToWrite() < (1 << 20))
            guard->write(piece(1 << 16));
        if (*sent >= size && guard->bytesToWrite() == 0)
            guard->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, fill);
    // The first call has to be made by hand, since later ones follow from written bytes.
    fill();
    // Also closes after an empty body. Bytes still waiting are sent before the connection ends.
    if (*sent >= size)
        socket->disconnectFromHost();
}
