#pragma once

#include <QString>

#include <exception>
#include <string>

// The program's error: a bad tweak definition, an administrator step refused or
// failed, or a failed command. `description()` is what the user sees.
class ZorError : public std::exception
{
public:
    enum class Kind { Definition, Admin, Command };

    ZorError(Kind kind, QString message);

    static ZorError definition(const QString &message) { return {Kind::Definition, message}; }
    static ZorError admin(const QString &message) { return {Kind::Admin, message}; }
    static ZorError command(const QString &message) { return {Kind::Command, message}; }

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    QString description() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_message;
    std::string m_what;
};
