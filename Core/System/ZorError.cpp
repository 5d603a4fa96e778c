/*
 * Composes the user's text once, at construction, so that what() can return a pointer into the
 * exception itself.
 */
#include "System/ZorError.h"

// m_what must stay last: description() reads the two members initialised before it.
ZorError::ZorError(Kind kind, QString message)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_what(description().toStdString())
{
}

QString ZorError::description() const
{
    if (m_kind == Kind::Definition)
        return QStringLiteral("Bad tweak definition: ") + m_message;
    return m_message;
}
