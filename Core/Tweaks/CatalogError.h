#pragma once

#include <QString>

#include <exception>
#include <string>

// A catalog that cannot be read or decoded; `description()` says why, in the
// reader's or decoder's own words.
class CatalogError : public std::exception
{
public:
    explicit CatalogError(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString())
    {
    }

    const QString &description() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};
