#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <exception>

// An event stream that carried an error instead of its answer, as several services
// send a refused key, a limit or their own failure after a 200 status. Stands for
// the status the error names ("code" or "status", 400 to 599), else 500, and an
// error body that AIReplies::explain reads.
class StreamError : public std::exception
{
public:
    explicit StreamError(const QJsonValue &error)
        : m_status(statusOf(error))
        , m_body(QString::fromUtf8(QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact)))
    {
    }

    int status() const { return m_status; }
    const QString &body() const { return m_body; }
    const char *what() const noexcept override { return "the stream carried an error"; }

private:
    static int statusOf(const QJsonValue &error)
    {
        for (const char *key : {"code", "status"}) {
            const QJsonValue v = error.toObject().value(QLatin1String(key));
            const int n = v.isString() ? v.toString().toInt() : v.isDouble() ? v.toInt() : 0;
            if (n >= 400 && n <= 599)
                return n;
        }
        return 500;
    }

    int m_status;
    QString m_body;
};
