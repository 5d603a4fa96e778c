#pragma once

#include <QException>
#include <QString>

#include <string>

// The program's plain message error, thrown by the assistant, the updater and the
// account service. `message` is a complete sentence for the user, shown unchanged.
// A QException so that it crosses a QFuture as itself; header-only so that the
// services throwing it need not link the assistant.
class AIError : public QException
{
public:
    explicit AIError(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString())
    {
    }

    const QString &message() const { return m_message; }
    QString description() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

    void raise() const override { throw *this; }
    AIError *clone() const override { return new AIError(*this); }

private:
    QString m_message;
    std::string m_what;
};

// The asking task was cancelled, or its running request was. Callers show it as
// stopped, never as a failure.
class CancellationError : public QException
{
public:
    const char *what() const noexcept override { return "cancelled"; }
    void raise() const override { throw *this; }
    CancellationError *clone() const override { return new CancellationError(*this); }
};

// A reply that is not JSON at all (as opposed to JSON of the wrong shape).
class JsonReadError : public QException
{
public:
    JsonReadError(const QString &readerError, int offset)
        : m_message(QStringLiteral("The AI's answer is not valid JSON (%1 at character %2).")
                        .arg(readerError, QString::number(offset)))
        , m_what(m_message.toStdString())
    {
    }

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }
    void raise() const override { throw *this; }
    JsonReadError *clone() const override { return new JsonReadError(*this); }

private:
    QString m_message;
    std::string m_what;
};
