#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A small HTTP server on 127.0.0.1 for one test, answering requests of any method
// from a table of paths: a path's queued answers first, one per request, then its
// fixed answer; every other path gets 404. An answer can be huge (its body sent
// many times over, made as it goes) or trickle (one byte at a time). It runs on
// the thread that made it, so the test must turn that thread's event loop while a
// request is out.
class LoopbackServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        qint64 repeat = 1;    // the body this many times over
        int trickleMs = 0;    // one byte of it every this many ms
        bool silent = false;  // nothing at all, the connection left open
        bool announced = true; // a Content-Length header; without, the body ends with the connection
        QByteArray contentType = "application/octet-stream";

        static Answer huge(QByteArray piece, qint64 times, bool announced = true);
        static Answer trickle(QByteArray body, int everyMs);
        static Answer never();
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
    static void send(QTcpSocket *socket, const Answer &answer);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, QList<Answer>> m_queued;
    QStringList m_requests;
    QStringList m_methods;
    QList<QByteArray> m_bodies;
};
