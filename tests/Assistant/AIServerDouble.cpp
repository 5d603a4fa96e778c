/*
 * Parses HTTP requests out of loopback connections and answers each from a scripted rule list, on
 * a thread of its own. Bytes flow from readFrom to take, which records the request and picks a
 * reply, then to answer, which writes it whole or passes it to streamFrom piece by piece. The
 * rules and the request log are shared by the test's thread and the server's, so m_lock guards
 * them, while sockets and their buffers stay on the server's thread. Rules must be added before
 * the matching request arrives, because one without a rule gets its 500 straight away.
 */
#include "AIServerDouble.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Frames one piece for chunked transfer, with the size in hex: the 14 bytes of "data: [DONE]\n\n"
// go out after a size line of "e". Empty input would give "0\r\n\r\n", which is the end of the
// stream.
QByteArray chunk(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// Closes with a TCP reset rather than an orderly shutdown.
void resetConnection(QTcpSocket *socket)
{
    // Linger on with a timeout of zero makes the close send a reset, so it has to be set before
    // abort() closes the descriptor.
    const struct linger now {1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    socket->abort();
}

} // namespace

class AIServerDouble::Worker : public QObject
{
public:
    explicit Worker(AIServerDouble &owner)
        : m_owner(owner)
        , m_server(this)
    {
        // Port 0 lets the system pick a free port, which port() then reports.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    // Buffers are keyed by socket address, so the entry goes before the socket
                    // does; a later socket could get the same address. The socket is still
                    // emitting this signal, hence deleteLater().
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }

private:
    void readFrom(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // One read may hold part of a request or several. Each pass takes one complete request off
        // the front; an incomplete one stays buffered until the next readyRead.
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            Request request;
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            request.method = first.value(0);
            request.path = QString::fromUtf8(first.value(1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // Without the header this is 0, so a plain GET is complete at its blank line.
            const qsizetype length = request.headers.value("content-length").toLongLong();
            // The 4 is the blank line's "\r\n\r\n": with headEnd 120 and a length of 30, 154 bytes
            // must be there.
            if (buffer.size() < headEnd + 4 + length)
                return;
            request.body = buffer.mid(headEnd + 4, length);
            buffer.remove(0, headEnd + 4 + length);
            answer(socket, m_owner.take(request));
        }
    }

    void answer(QTcpSocket *socket, const Reply &reply)
    {
        if (reply.hang)
            return;
        if (reply.drop) {
            // Later: the request's buffer is still in use by the caller.
            QMetaObject::invokeMethod(socket, [socket] { socket->disconnectFromHost(); }, Qt::QueuedConnection);
            return;
        }
        // A delayed answer may find the socket already deleted, so it is held weakly. The lambda
        // copies the reply because the caller's object is gone by the time a timer fires.
        QPointer<QTcpSocket> guard(socket);
        auto start = [this, guard, reply] {
            if (!guard)
                return;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\nContent-Type: "
                              + reply.contentType + "\r\n";
            if (!reply.stream) {
                guard->write(head + "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n"
                             + reply.body);
                return;
            }
            guard->write(head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            streamFrom(guard, reply, 0);
        };
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, start);
        else
            start();
    }

    // Sends event `next` and schedules the one after it. Two events take three calls, with next at
    // 0, 1 and 2; the last finds none left and ends the stream, so eventDelayMs also passes before
    // the ending.
    void streamFrom(QPointer<QTcpSocket> socket, const Reply &reply, qsizetype next)
    {
        if (!socket)
            return;
        if (next == reply.events.size()) {
            if (reply.reset) {
                // abort() throws away what Qt still buffers, so the events are flushed first. No
                // closing chunk is written, and the client sees a stream cut short.
                socket->flush();
                resetConnection(socket);
            } else {
                socket->write("0\r\n\r\n");
                socket->disconnectFromHost();
            }
            return;
        }
        socket->write(chunk(reply.events[next]));
        socket->flush();
        QTimer::singleShot(reply.eventDelayMs, this, [this, socket, reply, next] { streamFrom(socket, reply, next + 1); });
    }

    AIServerDouble &m_owner;
    QTcpServer m_server;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};

AIServerDouble::Reply AIServerDouble::Reply::json(const QJsonObject &body, int status)
{
    return raw(status, compact(body));
}

AIServerDouble::Reply AIServerDouble::Reply::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

AIServerDouble::Reply AIServerDouble::Reply::chat(const QString &text)
{
    return json({{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"role", "assistant"}, {"content", text}}}}}}});
}

AIServerDouble::Reply AIServerDouble::Reply::toolCalls(const QJsonArray &calls)
{
    const QJsonObject message{{"role", "assistant"}, {"content", QJsonValue::Null}, {"tool_calls", calls}};
    return json({{"choices", QJsonArray{QJsonObject{{"message", message}}}}});
}

AIServerDouble::Reply AIServerDouble::Reply::error(int status, const QString &message)
{
    return json({{"error", QJsonObject{{"message", message}}}}, status);
}

AIServerDouble::Reply AIServerDouble::Reply::errorText(int status, const QString &text)
{
    return json({{"error", text}}, status);
}

AIServerDouble::Reply AIServerDouble::Reply::sse(const QList<QByteArray> &payloads, bool done)
{
    Reply r;
    r.stream = true;
    r.contentType = "text/event-stream; charset=utf-8";
    for (const QByteArray &p : payloads)
        r.events.append("data: " + p + "\n\n");
    // Without this marker the stream still closes in an orderly way, just with no [DONE] event.
    if (done)
        r.events.append("data: [DONE]\n\n");
    return r;
}

AIServerDouble::Reply AIServerDouble::Reply::models(const QStringList &ids)
{
    QJsonArray data;
    for (const QString &id : ids)
        data.append(QJsonObject{{"id", id}, {"object", "model"}});
    return json({{"object", "list"}, {"data", data}});
}

AIServerDouble::Reply AIServerDouble::Reply::dropped()
{
    Reply r;
    r.drop = true;
    return r;
}

AIServerDouble::Reply AIServerDouble::Reply::never()
{
    Reply r;
    r.hang = true;
    return r;
}

QJsonObject AIServerDouble::Request::json() const
{
    // A body that is not a JSON object gives an empty object, so model() is empty and just the
    // rules without a model can fit.
    return QJsonDocument::fromJson(body).object();
}

AIServerDouble::AIServerDouble()
{
    m_thread.setObjectName(QStringLiteral("ai-server-double"));
    // Functions invoked on the anchor run on m_thread. The blocking call below returns once
    // m_worker is set, so its port can be read here.
    m_anchor.moveToThread(&m_thread);
    m_thread.start();
    // The server and its sockets are made on the server's own thread.
    QMetaObject::invokeMethod(
        &m_anchor, [this] { m_worker = new Worker(*this); }, Qt::BlockingQueuedConnection);
    m_port = m_worker->port();
}

AIServerDouble::~AIServerDouble()
{
    // The worker owns sockets and timers that belong to m_thread, so it is deleted there. This
    // must come before quit(): with the event loop stopped, the blocking call would never return.
    QMetaObject::invokeMethod(&m_anchor, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString AIServerDouble::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void AIServerDouble::on(const QString &path, const QString &model, const Reply &reply, int times)
{
    QMutexLocker lock(&m_lock);
    m_rules.append({path, model, reply, times});
}

AIServerDouble::Reply AIServerDouble::take(const Request &request)
{
    QMutexLocker lock(&m_lock);
    // Recorded before matching, so unscripted requests show up in requests() too.
    m_requests.append(request);
    const QString model = request.model();
    for (Rule &rule : m_rules) {
        // A used-up rule stays in the list at 0 and is skipped. Two rules for one path with times
        // 1 therefore answer the first and second request in turn; a negative count is never
        // lowered.
        if (rule.times == 0 || rule.path != request.path || (!rule.model.isEmpty() && rule.model != model))
            continue;
        if (rule.times > 0)
            --rule.times;
        return rule.reply;
    }
    return Reply::error(500, QStringLiteral("not scripted: %1 %2").arg(request.path, model));
}

QList<AIServerDouble::Request> AIServerDouble::requests() const
{
    QMutexLocker lock(&m_lock);
    return m_requests;
}

QList<AIServerDouble::Request> AIServerDouble::requests(const QString &path) const
{
    QList<Request> matching;
    // requests() takes m_lock itself and the mutex is not recursive, so it must not be held here.
    for (const Request &r : requests())
        if (r.path == path)
            matching.append(r);
    return matching;
}

QStringList AIServerDouble::models(const QString &path) const
{
    QStringList list;
    for (const Request &r : requests(path))
        list.append(r.model());
    return list;
}
