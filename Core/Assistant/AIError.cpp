/*
 * Fills in two assistant error types, keeping each message as QString and as the std::string
 * what() points into.
 */
#include "Assistant/AIError.h"

AIError::AIError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toStdString())
{
}

JsonReadError::JsonReadError(const QString &readerError, int offset)
    : m_message(QStringLiteral("The AI's answer is not valid JSON (%1 at character %2).").arg(readerError).arg(offset))
    , m_what(m_message.toStdString())
{
}
