#pragma once

#include "Assistant/AgentStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The assistant's texts about this Mac: the system prompt sent with every
// request, and the summaries its tools answer with. Everything is read from the
// store (and the memory file) at the moment of the call; nothing is cached.
class AgentPrompt
{
public:
    explicit AgentPrompt(const AgentStore &store)
        : m_store(store)
    {
    }

    // The page names the assistant can point to, in the order the prompt lists them.
    static const QStringList &pages();

    QString systemPrompt() const;
    // Hardware and system, seven lines.
    QString macSummary() const;
    // One line per tweak: id | name | category | risk | states.
    QString catalog() const;
    // Live load, four lines.
    QString liveSummary() const;
    // "health", "changes" or "processes".
    QString readMacData(const QString &topic) const;

    // A date and time as the user's locale writes it briefly.
    static QString dateTime(const QDateTime &time);
    // Text from outside the program, kept to one line so that it can never pose
    // as a line of its own in what the model reads.
    static QString oneLine(const QString &text);
    // A measured value truncated to a whole number.
    static QString whole(double value);

private:
    QString health() const;
    QString changes() const;
    QString processes() const;

    const AgentStore &m_store;
};
