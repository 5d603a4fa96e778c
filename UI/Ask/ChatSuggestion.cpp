/*
 * Turns an agent's offer into a button and picks the button's titles from its kind and state.
 */
#include "ChatSuggestion.h"

ChatSuggestion ChatSuggestion::from(const AgentSuggestion &offer)
{
    ChatSuggestion s;
    s.kind = offer.kind;
    s.target = offer.target;
    s.label = offer.label;
    s.detail = offer.detail;
    return s;
}

QString ChatSuggestion::primaryTitle() const
{
    // A failed try keeps its button for another go; "Applied", "Done" or "Already on" removes it.
    if (!state.isEmpty() && !failed())
        return QString();
    if (kind == QLatin1String("tweak"))
        return QStringLiteral("Apply");
    if (kind == QLatin1String("action"))
        return QStringLiteral("Do it");
    return QString();
}

QString ChatSuggestion::secondaryTitle() const
{
    if (kind == QLatin1String("tweak"))
        return QStringLiteral("Show");
    if (kind == QLatin1String("page"))
        return label;
    return QStringLiteral("Open page");
}
