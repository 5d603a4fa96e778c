#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A small HTTP server on 127.0.0.1 for one test, answering GET requests from a
// table of paths; every other path gets 404. It runs on the thread that made it,
// so the test must turn that thread's event loop while a request is out.
class LoopbackServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
    };

    LoopbackServer();

    // An address on this server ("/feed/latest-mac.json").
    QUrl url(const QString &path) const;
    void answer(const QString &path, Answer answer);

    // Every request's target (path and query) in arrival order.
    const QStringList &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QStringList m_requests;
};
