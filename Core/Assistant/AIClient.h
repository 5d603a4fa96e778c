#pragma once

#include "Assistant/AIProvider.h"
#include "Assistant/AIReplies.h"
#include "Assistant/AISession.h"
#include "Assistant/ChatReply.h"
#include "Assistant/Endpoint.h"

#include <QFuture>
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
    using OnText = AIReplies::OnText;
    // Polled while a call runs; true ends it with a CancellationError.
    using IsCancelled = std::function<bool()>;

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
