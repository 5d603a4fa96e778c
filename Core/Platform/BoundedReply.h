#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <utility>

class QNetworkReply;

// Holds one HTTP request to a deadline for the whole request and its answer to a
// size: a server that trickles its answer cannot keep the request past the
// deadline, and one that sends (or announces) more than the limit ends it. Both
// end the reply with abort(); timedOut() and tooLarge() then tell why. Once
// collecting, it takes in the body as it arrives, never more than the limit; a
// caller that reads the reply itself (a stream) keeps its own count. Lives as long
// as the reply, whose child it is.
class BoundedReply : public QObject
{
public:
    BoundedReply(QNetworkReply *reply, std::chrono::milliseconds deadline, qint64 limit);

    // Takes in the body from now on, what the reply holds already included, up to
    // `limit` bytes (the limit given at the start when it is negative).
    void collect(qint64 limit = -1);
    // The body taken in, with what the reply still holds; look at tooLarge() after.
    QByteArray takeBody();

    QNetworkReply *reply() const { return m_reply; }
    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }
    qint64 limit() const { return m_limit; }
    std::chrono::milliseconds deadline() const { return m_deadline; }

    // How far ahead of the reader the network is read at most.
    static constexpr qint64 kReadAhead = 1 << 20;

private:
    void take();
    void announced();

    QNetworkReply *m_reply;
    std::chrono::milliseconds m_deadline;
    qint64 m_limit;
    QTimer m_timer;
    QByteArray m_body;
    bool m_collecting = false;
    bool m_timedOut = false;
    bool m_tooLarge = false;
};
