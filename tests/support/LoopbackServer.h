#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A small HTTP server on 127.0.0.1 for one test, answering requests of any method
// from a table of paths: a path's queued answers first, one per request, then its
// fixed answer; every other path gets 404. It runs on the thread that made it,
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
    void queue(const QString &path, QList<Answer> answers);

    // Every request's target (path and query) in arrival order, with its method
    // and body.
    const QStringList &requests() const { return m_requests; }
    const QStringList &methods() const { return m_methods; }
    const QList<QByteArray> &bodies() const { return m_bodies; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, QList<Answer>> m_queued;
    QStringList m_requests;
    QStringList m_methods;
    QList<QByteArray> m_bodies;
};
