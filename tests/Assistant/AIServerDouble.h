#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

class QTcpServer;

// An OpenAI-compatible chat-completions service on 127.0.0.1 for tests. It answers
// from a script, per path and model, and records every request it receives. It
// runs on a thread of its own, so a client may block the test's thread.
class AIServerDouble
{
public:
    // One scripted answer.
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        bool stream = false;     // send `events` as a chunked event stream
        QList<QByteArray> events; // raw pieces, written one by one
        bool reset = false;      // reset the connection after the events
        int delayMs = 0;         // before the answer starts
        int eventDelayMs = 0;    // between events
        bool hang = false;       // never answer
        bool drop = false;       // close the connection at once, answering nothing

        static Reply json(const QJsonObject &body, int status = 200);
        static Reply raw(int status, const QByteArray &body, const QByteArray &contentType = "application/json");
        // {"choices":[{"message":{"role":"assistant","content":text}}]}
        static Reply chat(const QString &text);
        // A message with "content" null and the given tool_calls array.
        static Reply toolCalls(const QJsonArray &calls);
        // {"error":{"message":...}} and {"error":"..."}
        static Reply error(int status, const QString &message);
        static Reply errorText(int status, const QString &text);
        // Each payload becomes "data: <payload>\n\n"; "data: [DONE]\n\n" ends it when `done`.
        static Reply sse(const QList<QByteArray> &payloads, bool done = true);
        // A model list {"data":[{"id":...}, ...]}.
        static Reply models(const QStringList &ids);
        static Reply never();
        static Reply dropped();
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QJsonObject json() const;
        QString model() const { return json().value("model").toString(); }
        bool has(const QByteArray &header) const { return headers.contains(header.toLower()); }
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    AIServerDouble();
    ~AIServerDouble();
    AIServerDouble(const AIServerDouble &) = delete;
    AIServerDouble &operator=(const AIServerDouble &) = delete;

    // "http://127.0.0.1:<port>"
    QString url() const;

    // Answers the next `times` requests to `path` for `model` (any model when empty;
    // every such request when `times` is negative). The first rule that fits wins;
    // an unscripted request gets a 500.
    void on(const QString &path, const QString &model, const Reply &reply, int times = 1);
    void on(const QString &path, const Reply &reply, int times = 1) { on(path, QString(), reply, times); }

    QList<Request> requests() const;
    QList<Request> requests(const QString &path) const;
    // The "model" of each request to a path, in arrival order.
    QStringList models(const QString &path) const;

private:
    struct Rule
    {
        QString path;
        QString model;
        Reply reply;
        int times;
    };
    class Worker;
    friend class Worker;

    Reply take(const Request &request);

    mutable QMutex m_lock;
    QList<Rule> m_rules;
    QList<Request> m_requests;
    QThread m_thread;
    QObject m_anchor; // lives on m_thread
    Worker *m_worker = nullptr;
    quint16 m_port = 0;
};
