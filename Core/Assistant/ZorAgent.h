#pragma once

#include "Assistant/AIClient.h"
#include "Assistant/AgentStore.h"
#include "Assistant/AgentSuggestion.h"
#include "Assistant/AgentToolSchemas.h"
#include "Assistant/AgentTools.h"

#include <QFuture>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <exception>
#include <memory>
#include <optional>

// The assistant between the chat and the chat-completion client: it keeps one
// chat's conversation, sends it with a fresh system prompt and the tools, runs
// the tools the model calls (at most five rounds, then one last request without
// tools) and returns the answer cleaned of Markdown, with the suggestion
// buttons the tools collected.
//
// Lives and answers on the thread that made it (the main thread); only the
// requests run on worker threads. A question works on its own copy of the
// conversation and writes it back only when it ends as an answer, so a
// question that fails, is cancelled, or is abandoned (by a new chat or a newer
// question) leaves the history as the chat has it.
class ZorAgent
{
public:
    struct Answer
    {
        QString text;
        QList<AgentSuggestion> suggestions;
    };
    // Called with the whole cleaned text streamed so far, on the client's thread;
    // never once the question's future has finished. An abandoned question stops calling it.
    using OnText = std::function<void(const QString &text)>;

    static constexpr int kMaxHistory = 24;
    static constexpr int kMaxToolRounds = 5;

    explicit ZorAgent(const AgentStore &app, std::chrono::milliseconds timeout = AIClient::kTimeout);
    ~ZorAgent();
    ZorAgent(const ZorAgent &) = delete;
    ZorAgent &operator=(const ZorAgent &) = delete;

    const AgentStore &app() const { return m_app; }
    AIClient &client() { return m_client; }

    // Every message of the chat, oldest first.
    const QJsonArray &history() const { return m_history; }
    // Replaces the chat (a new chat empties it); a question still running is abandoned.
    void setHistory(const QJsonArray &history);

    // Asks one question. The future ends with the answer, or with the client's
    // error (AIError, JsonReadError, CancellationError). Cancelling the future
    // cancels the question.
    QFuture<Answer> ask(const QString &question, const OnText &onText = {});

    static const QStringList &pages() { return AgentPrompt::pages(); }
    static const QJsonArray &tools() { return AgentToolSchemas::schemas(); }
    static const QList<AgentToolSchemas::Action> &actions() { return AgentToolSchemas::actions(); }

    // Markdown marks removed, list marks turned into bullets, trimmed.
    static QString cleanAnswer(const QString &text);

    // The sentence the user sees for the error a question ended with; nothing for
    // a cancellation, which is shown as stopped.
    static std::optional<QString> failureText(const std::exception_ptr &error);

private:
    struct Question;
    using QuestionPtr = std::shared_ptr<Question>;

    void send(const QuestionPtr &q);
    void received(const QuestionPtr &q, QFuture<ChatReply> reply);
    void failed(const QuestionPtr &q, std::exception_ptr error);
    void answer(const QuestionPtr &q, const QString &text);
    void abandonCurrent();
    // Suggestion blocks the model wrote into its text become suggestions.
    QString inlineSuggestions(const QString &text, QList<AgentSuggestion> &into) const;

    const AgentStore &m_app;
    AIClient m_client;
    AgentTools m_tools;
    QJsonArray m_history;
    std::weak_ptr<Question> m_current;
    QObject m_context; // receives the requests' results on this thread
};
