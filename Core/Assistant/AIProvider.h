#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

// One outside chat-completion provider: where to ask, which models to try first,
// and how it names the token limit.
struct AIProvider
{
    QString id;          // also the Keychain account and the suffix of "ai.model.<id>"
    QString name;        // shown in every message about the provider
    QString chatURL;     // POST
    QString modelsURL;   // GET
    QStringList preferred;
    QStringList hints;   // lower-case fragments of further live candidates
    QString keyURL;      // where a user creates a key
    bool completionTokens = false; // "max_completion_tokens" instead of "max_tokens"

    friend bool operator==(const AIProvider &, const AIProvider &) = default;
};

inline size_t qHash(const AIProvider &p, size_t seed = 0)
{
    return qHashMulti(seed, p.id, p.name, p.chatURL, p.modelsURL, p.preferred, p.hints, p.keyURL,
                      p.completionTokens);
}
