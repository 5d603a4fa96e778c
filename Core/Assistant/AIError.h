#pragma once

#include <QString>

#include <exception>
#include <string>

// The program's plain message error, thrown by the assistant, the updater and the
// account service. `message` is a complete sentence for the user, shown unchanged.
class AIError : public std::exception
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

private:
    QString m_message;
    std::string m_what;
};
