#pragma once

#include "Assistant/AgentPrompt.h"
#include "Assistant/AgentStore.h"
#include "Assistant/AgentSuggestion.h"

#include <QList>
#include <QString>

// The functions the assistant's model may call, and their handlers. A handler
// never fails: every problem is answered with a text for the model. No tool
// changes the Mac; the suggestion tools only add buttons to the current answer,
// and only remember and forget write (the memory file).
class AgentTools
{
public:
    explicit AgentTools(const AgentStore &store)
        : m_store(store)
        , m_prompt(store)
    {
    }

    // Answers one call. `arguments` is the JSON text the model wrote.
    QString run(const QString &name, const QString &arguments, QList<AgentSuggestion> &suggestions) const;

    // One line about a tweak, for search results.
    static QString describe(const AgentStore::Item &item);
    // The diagnostic reports of the last 30 days, by name and date only.
    static QString crashReport();
    // True for a fact that looks like a key, password, card number, e-mail
    // address or phone number: never to be stored.
    static bool looksSecret(const QString &fact);

private:
    QString search(const QString &query, bool onlyNotApplied) const;
    QString applied() const;
    QString suggestTweaks(const QStringList &ids, qsizetype given, const std::optional<QString> &reason,
                          QList<AgentSuggestion> &suggestions) const;

    const AgentStore &m_store;
    AgentPrompt m_prompt;
};
