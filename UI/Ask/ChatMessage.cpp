/*
 * Builds the conversation's bubbles: greeting goes through assistant, user marks its text as the
 * user's, and each new bubble gets its own random id, so two with the same text don't compare
 * equal.
 */
#include "ChatMessage.h"

ChatMessage ChatMessage::greeting()
{
    return assistant(QStringLiteral("Hi! I know this Mac's hardware, what is already applied and every tweak in "
                                    "Zorvek. Tell me what you use it for and I will suggest what fits, and what to "
                                    "leave alone."));
}

ChatMessage ChatMessage::user(const QString &text)
{
    ChatMessage m;
    m.fromUser = true;
    m.text = text;
    return m;
}

ChatMessage ChatMessage::assistant(const QString &text, bool isError, const QList<ChatSuggestion> &suggestions)
{
    ChatMessage m;
    m.text = text;
    m.isError = isError;
    m.suggestions = suggestions;
    return m;
}

QVariantList ChatMessage::suggestionList() const
{
    // Wrapped one by one, since the property hands QML a QVariantList.
    QVariantList list;
    for (const ChatSuggestion &s : suggestions)
        list << QVariant::fromValue(s);
    return list;
}
