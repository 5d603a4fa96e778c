#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QNetworkAccessManager;

// A request that ended without a whole answer: refused, not found, timed out,
// broken off. HTTP statuses are answers, not transport errors.
class TransportError : public std::exception
{
public:
    TransportError(QNetworkReply::NetworkError code, const QString &text);
    explicit TransportError(const QNetworkReply &reply);

    // True when the reply ended in a transport error rather than with an answer.
    static bool failed(const QNetworkReply &reply);

    QNetworkReply::NetworkError code() const { return m_code; }
    // The machine has no network to speak of, as opposed to a server that did not answer.
    bool offline() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QNetworkReply::NetworkError m_code;
    std::string m_what;
};

// An answer longer than its request allows; the request was ended there.
class OversizedAnswer : public std::exception
{
public:
    OversizedAnswer(int status, qint64 limit);

    // The answer's HTTP status; 0 when it is not known.
    int status() const { return m_status; }
    qint64 limit() const { return m_limit; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_status;
    qint64 m_limit;
    std::string m_what;
};

// The assistant's HTTP session for one call of the client: made on the calling
// thread, whose event loop it runs while a request is under way, so the call
// blocks that thread. It keeps nothing: no cookies, no cache, no credentials.
// Each request ends within the session's time-out, however slowly its answer
// comes, and takes in at most the bytes its caller allows. Throws TransportError
// (a time-out too), OversizedAnswer, or CancellationError once `cancelled` says so.
class AISession
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    // Reads a 2xx event-stream answer and returns the body to report for it; it
    // keeps to the stream's own limit.
    using StreamReader = std::function<QString(QIODevice &bytes)>;

    struct Response
    {
        int status = 0;      // 0 when the answer is not HTTP
        QString contentType; // empty when missing
        QString body;
    };

    AISession(std::chrono::milliseconds timeout, std::function<bool()> cancelled);
    ~AISession();
    AISession(const AISession &) = delete;
    AISession &operator=(const AISession &) = delete;

    // `limit`: the most bytes of an answer's body taken in.
    Response get(const QString &url, const Headers &headers, qint64 limit);
    // With a stream reader, an event-stream answer is read through it (one that
    // announces more than `streamLimit` bytes is not) and any other answer is read
    // as lines joined with line feeds.
    Response post(const QString &url, const Headers &headers, const QByteArray &body, qint64 limit,
                  const StreamReader &stream = {}, qint64 streamLimit = 0);

    bool cancelled() const;

private:
    Response run(const QString &url, const Headers &headers, const QByteArray *body, qint64 limit,
                 const StreamReader &stream, qint64 streamLimit);

    std::chrono::milliseconds m_timeout;
    std::function<bool()> m_cancelled;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
