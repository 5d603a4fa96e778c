#pragma once

#include "Assistant/AIProvider.h"
#include "Assistant/AISession.h"
#include "Assistant/ChatReply.h"

#include <QFuture>
#include <QIODevice>
#include <QJsonArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// Sends one conversation to an OpenAI-compatible chat-completions service and
// returns the first usable reply: the providers with a stored key in turn, then
// the maker's shared service, each with a short list of models.
//
// complete, listModels and checkKey block the calling thread until they are done
// (they run its event loop meanwhile), so they belong on a worker thread, as
// completeAsync arranges. Requests of one call go out one after another.
class AIClient
{
public:
    // Called with the whole reply text so far, on the thread reading the stream.
    using OnText = std::function<void(const QString &textSoFar)>;
    // Polled while a call runs; true ends it with a CancellationError.
    using IsCancelled = std::function<bool()>;

    // One place to ask.
    struct Endpoint
    {
        QString name;                      // the provider's name, or "Zorvek's shared AI"
        QString chatURL;
        std::optional<QString> key;        // absent for the shared service
        std::optional<AIProvider> provider; // absent for the shared service
    };

    struct KeyCheck
    {
        bool ok = false;
        QString message;
    };

    // Every request's whole time, however slowly its answer comes.
    static constexpr std::chrono::milliseconds kTimeout{60000};
    // The most bytes read of a whole chat reply, and of a model list (a provider
    // lists hundreds of models with their descriptions).
    static constexpr qint64 kReplyLimit = 4 << 20;
    static constexpr qint64 kModelListLimit = 8 << 20;
    // The most bytes of a streamed reply, its events' framing included. A reply of
    // the 1200 tokens asked for takes well under 1 MB.
    static constexpr qint64 kStreamLimit = 8 << 20;
    // Up to this many characters the text so far is reported with every piece; a
    // longer text only once it grew by a sixteenth, and when the stream ends, so
    // that reporting costs a few times the text rather than its square.
    static constexpr qsizetype kReportEveryPiece = 16384;

    explicit AIClient(std::chrono::milliseconds timeout = kTimeout);

    // The name of the endpoint that gave the last successful reply.
    const std::optional<QString> &lastProvider() const { return m_lastProvider; }

    // Throws CancellationError, AIError, or the last endpoint's other error
    // (JsonReadError) unchanged.
    ChatReply complete(const QJsonArray &messages, const QJsonArray &tools, const OnText &onText = {},
                       const IsCancelled &cancelled = {});
    // complete on the global thread pool; cancelling the future cancels the call.
    // The client must outlive the future.
    QFuture<ChatReply> completeAsync(const QJsonArray &messages, const QJsonArray &tools, const OnText &onText = {});

    // The model ids a provider lists; empty on any failure.
    QSet<QString> listModels(const AIProvider &provider, const QString &key, const IsCancelled &cancelled = {});
    KeyCheck checkKey(const AIProvider &provider, const QString &key);

    // Reading replies (AIReplies.cpp).
    static ChatReply parse(const QString &body);
    // Reads server-sent events until "[DONE]", or the end of the bytes after a choice
    // with a finish reason, and returns a body of the non-streamed shape. Throws
    // TransportError when the bytes end before that (a network reply that broke
    // off, or a server that closed the stream early), OversizedAnswer beyond
    // `limit` bytes, and StreamError when an event carries "error".
    static QString readStream(QIODevice &bytes, const OnText &onText, qint64 limit = kStreamLimit);
    // The sentence the user sees for a failed status.
    static QString explain(const Endpoint &endpoint, int status, const QString &body);

    static const QStringList &notChatModels();
    static QStringList unique(const QStringList &ids);

private:
    struct Sent
    {
        int status = 0;
        QString body;
    };

    ChatReply tryEndpoint(AISession &session, const Endpoint &endpoint, const QJsonArray &messages,
                          const QJsonArray &tools, const OnText &onText);
    Sent send(AISession &session, const Endpoint &endpoint, const QString &model, const QJsonArray &messages,
              const QJsonArray &tools, const OnText &onText);
    QStringList listModels(AISession &session, const AIProvider &provider, const QString &key);

    std::chrono::milliseconds m_timeout;
    std::optional<QString> m_lastProvider;
};
