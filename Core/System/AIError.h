#pragma once

#include <QException>
#include <QString>

#include <string>

// The program's plain message error, thrown by the assistant, the updater and the
// account service. `message` is a complete sentence for the user, shown unchanged.
// A QException so that it crosses a QFuture as itself.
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
