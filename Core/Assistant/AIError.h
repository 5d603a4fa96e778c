#pragma once

#include <QException>
#include <QString>

#include <string>

// The assistant's error: one complete sentence for the user, shown unchanged.
// Also thrown by the updater and the account service with their own messages.
// A QException so that it crosses a QFuture as itself.
class AIError : public QException
{
public:
    explicit AIError(QString message);

    const QString &message() const { return m_message; }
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
    explicit JsonReadError(const QString &readerError, int offset);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }
    void raise() const override { throw *this; }
    JsonReadError *clone() const override { return new JsonReadError(*this); }

private:
    QString m_message;
    std::string m_what;
};
