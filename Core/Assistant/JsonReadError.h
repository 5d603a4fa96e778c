#pragma once

#include <QException>
#include <QString>

#include <string>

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
