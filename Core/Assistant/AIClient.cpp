/*
 * Sends a chat request to a chain of AI services until one gives a readable answer. complete()
 * walks the chain, tryEndpoint() walks the models of one service, and send() makes a single HTTP
 * request; a failure either moves on to the next model or ends that service and moves on to the
 * next. One session, with its timeout and cancel test, is passed through all attempts of a call.
 * Model choices persist through AISettings, so a model that worked is tried first next time. The
 * model list of a provider also serves to check a key.
 */
#include "Assistant/AIClient.h"

#include "Assistant/AISettings.h"
#include "Assistant/CancellationError.h"
#include "Assistant/StreamError.h"
#include "System/AIError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

namespace {

const QString kSharedName = QStringLiteral("Zorvek's shared AI");
const QString kDefaultGroqModel = QStringLiteral("openai/gpt-oss-120b");
constexpr double kTemperature = 0.4;
constexpr int kTokenLimit = 1200;
constexpr int kLastPosition = 3;  // at most four models per endpoint
// Together with the one model that has already failed, these make up the four attempts that
// kLastPosition allows.
constexpr int kLiveCandidates = 3;
constexpr int kDebugExcerpt = 220;

// True for the shared service, which has no provider, and for "groq". Their models come from the
// settings alone: no live list is fetched for them and no working model is remembered.
bool fixedModels(const Endpoint &endpoint)
{
    return !endpoint.provider || endpoint.provider->id == QLatin1String("groq");
}

QString modelKey(const QString &id)
{
    return QStringLiteral("ai.model.") + id;
}

bool success(int status)
{
    return status >= 200 && status < 300;
}

QByteArray bearer(const QString &key)
{
    return "Bearer " + key.toUtf8();
}

// The test for an empty key matters: replacing an empty string would insert the stars between all
// the characters.
QString redacted(QString text, const std::optional<QString> &key)
{
    if (key && !key->isEmpty())
        text.replace(*key, QStringLiteral("***"));
    return text;
}

// The user's own providers come first, in the order of the settings, and those without a cached
// key are skipped. The shared service closes the chain with neither key nor provider, so the chain
// is never empty; complete() relies on that.
QList<Endpoint> endpointChain()
{
    QList<Endpoint> chain;
    for (const AIProvider &p : AISettings::withKeys())
        if (const std::optional<QString> key = AISettings::cachedKey(p.id))
            chain.append({p.name, AISettings::route(p.chatURL, p.id), key, p});
    chain.append({kSharedName, AISettings::route(AISettings::sharedChatURL(), QStringLiteral("shared")),
                  std::nullopt, std::nullopt});
    return chain;
}

// Statuses that say "this model, not this service": try another model.
bool triesAnotherModel(int status, const QString &body)
{
    // A 429 counts only when the body blames the model's own limit; any other 429 ends this
    // service. A 400 counts when its body mentions a model in any letter case.
    return status == 404 || status == 503 || status == 498
           || (status == 429 && body.contains(QLatin1String("Rate limit reached for model")))
           || (status == 400 && body.toLower().contains(QLatin1String("model")));
}

void debugLine(const Endpoint &endpoint, const QString &model, int status, const QString &body)
{
    if (!qEnvironmentVariableIsSet("ZORVEK_AI_DEBUG"))
        return;
    // The key is masked before the text is cut; the other way round, a key lying across the cut
    // would no longer match and its first part would be printed.
    const QString excerpt = redacted(body, endpoint.key).left(kDebugExcerpt).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = QStringLiteral("[ai] %1 %2 -> %3 %4").arg(endpoint.name, model, QString::number(status), excerpt);
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

AIClient::AIClient(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
}

const QStringList &AIClient::notChatModels()
{
    // Matched as parts of lower-cased ids, so the words must be lower case; "embed" also rules out
    // an id containing "embedding".
    static const QStringList words = {"embed", "tts",   "whisper", "guard",  "audio", "image",
                                      "live",  "transcribe", "moderation", "vision", "lite", "native"};
    return words;
}

// Keeps the first occurrence and the order, because the order is the order of trying: a, b, a
// becomes a, b.
QStringList AIClient::unique(const QStringList &ids)
{
    QStringList kept;
    for (const QString &id : ids)
        if (!kept.contains(id))
            kept.append(id);
    return kept;
}

ChatReply AIClient::complete(const QJsonArray &messages, const QJsonArray &tools, const OnText &onText,
                             const IsCancelled &cancelled)
{
    AISession session(m_timeout, cancelled);
    // Overwritten by each service that fails, so the caller sees the error of the last one tried.
    // It is always set when the loop runs out, since the chain holds at least the shared service.
    std::exception_ptr failure;
    for (const Endpoint &endpoint : endpointChain()) {
        if (session.cancelled())
            throw CancellationError();
        try {
            ChatReply reply = tryEndpoint(session, endpoint, messages, tools, onText);
            m_lastProvider = endpoint.name;
            return reply;
        } catch (const CancellationError &) {
            throw;
        } catch (const TransportError &e) {
            failure = std::make_exception_ptr(
                AIError(e.offline() ? QStringLiteral("Could not reach the AI. Check your internet connection.")
                                    : endpoint.name + QStringLiteral(" didn't answer in time or couldn't be reached.")));
        } catch (const OversizedAnswer &) {
            failure = std::make_exception_ptr(AIError(endpoint.name + QStringLiteral(" sent an answer too large to read.")));
        } catch (...) {
            failure = std::current_exception();
        }
        // Also covers the last service, after which the check at the top of the loop is not
        // reached again; a cancelled request then ends as cancelled and not as that service's
        // failure.
        if (session.cancelled())
            throw CancellationError();
    }
    std::rethrow_exception(failure);
}

QFuture<ChatReply> AIClient::completeAsync(const QJsonArray &messages, const QJsonArray &tools, const OnText &onText)
{
    // The work captures this client and runs on a pool thread, so the client must outlive the
    // future, and onText is called on that thread. Cancelling the future is noticed through the
    // promise, which the session's cancel test asks.
    return QtConcurrent::run([this, messages, tools, onText](QPromise<ChatReply> &promise) {
        promise.addResult(complete(messages, tools, onText, [&promise] { return promise.isCanceled(); }));
    });
}

ChatReply AIClient::tryEndpoint(AISession &session, const Endpoint &endpoint, const QJsonArray &messages,
                                const QJsonArray &tools, const OnText &onText)
{
    QStringList models;
    if (fixedModels(endpoint)) {
        models = QStringList{AISettings::setting(QStringLiteral("ai.groqModel")).value_or(kDefaultGroqModel)}
                 + AISettings::groqModels();
    } else {
        // The model that worked last time goes ahead of the provider's preferred ones.
        if (const auto stored = AISettings::setting(modelKey(endpoint.provider->id)))
            models.append(*stored);
        models += endpoint.provider->preferred;
    }
    // A repeated id would use up one of the few attempts on a model that has just failed.
    models = unique(models);
    if (models.isEmpty())
        throw AIError(endpoint.name + QStringLiteral(" has no model Zor can use right now."));

    bool fetchedLive = false;
    // The loop has no condition of its own: it ends by returning or throwing. The check at its
    // foot keeps the next position inside the list, and the list is not empty at the start.
    for (int position = 0;; ++position) {
        const QString model = models.at(position);
        const Sent sent = send(session, endpoint, model, messages, tools, onText);
        debugLine(endpoint, model, sent.status, sent.body);

        if (success(sent.status)) {
            // Only a readable answer makes this the model that works.
            ChatReply reply = AIReplies::parse(sent.body);
            if (!fixedModels(endpoint) && AISettings::setting(modelKey(endpoint.provider->id)) != model)
                AISettings::setSetting(modelKey(endpoint.provider->id), model);
            return reply;
        }
        const AIError error(AIReplies::explain(endpoint, sent.status, sent.body));
        if (!triesAnotherModel(sent.status, sent.body))
            throw error;

        // Done once, at the first failure that allows another model. Say a failed, the provider
        // prefers a and b, and it offers b, c and d, with a hint matching c: the list becomes a,
        // b, c and the next round tries b. When the live list cannot be had, only the tried model
        // remains and its error is thrown below.
        if (!fetchedLive && !fixedModels(endpoint) && endpoint.key) {
            const AIProvider &provider = *endpoint.provider;
            const QStringList live = listModels(session, provider, *endpoint.key);
            const QStringList tried = models.mid(0, position + 1);
            QStringList picks;
            for (const QString &id : provider.preferred)
                if (live.contains(id))
                    picks.append(id);
            // Hints are compared with lower-cased ids, so they must be lower case. Their order
            // ranks the matches, after the preferred models found above.
            for (const QString &hint : provider.hints)
                for (const QString &id : live)
                    if (id.toLower().contains(hint))
                        picks.append(id);
            QStringList fresh;
            for (const QString &id : unique(picks)) {
                const QString lower = id.toLower();
                const bool notChat = std::any_of(notChatModels().begin(), notChatModels().end(),
                                                 [&](const QString &word) { return lower.contains(word); });
                if (!notChat && !tried.contains(id))
                    fresh.append(id);
            }
            models = tried + fresh.mid(0, kLiveCandidates);
            fetchedLive = true;
        }
        // The error thrown is the one from the model just tried, not from the first.
        if (position >= kLastPosition || position + 1 >= models.size())
            throw error;
    }
}

AIClient::Sent AIClient::send(AISession &session, const Endpoint &endpoint, const QString &model,
                              const QJsonArray &messages, const QJsonArray &tools, const OnText &onText)
{
    QJsonObject body{{"model", model}, {"messages", messages}, {"temperature", kTemperature}};
    // Services differ in the name of the field for the token limit; the shared one takes the newer
    // name.
    const bool completionTokens = !endpoint.provider || endpoint.provider->completionTokens;
    body.insert(completionTokens ? QStringLiteral("max_completion_tokens") : QStringLiteral("max_tokens"), kTokenLimit);
    if (!tools.isEmpty()) {
        body.insert("tools", tools);
        body.insert("tool_choice", "auto");
    }
    // The shared service is never streamed.
    const bool streamed = onText && endpoint.provider;
    if (streamed)
        body.insert("stream", true);

    AISession::Headers headers{{"Content-Type", "application/json"}};
    // A request without a key identifies itself by the device id instead.
    if (endpoint.key)
        headers.append({QByteArray("Authorization"), bearer(*endpoint.key)});
    else
        headers.append({QByteArray("X-Zorvek-Device"), AISettings::deviceID().toUtf8()});
    if (endpoint.provider && endpoint.provider->id == QLatin1String("openrouter"))
        headers.append({QByteArray("X-Title"), QByteArray("Zorvek")});

    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    try {
        const AISession::Response response =
            streamed ? session.post(
                           endpoint.chatURL, headers, json, kReplyLimit,
                           [&](QIODevice &bytes) { return AIReplies::readStream(bytes, onText); },
                           AIReplies::kStreamLimit)
                     : session.post(endpoint.chatURL, headers, json, kReplyLimit);
        return {response.status, response.body};
    } catch (const StreamError &e) {
        // Handled as the failed status it stands for.
        return {e.status(), e.body()};
    }
}

QSet<QString> AIClient::listModels(const AIProvider &provider, const QString &key, const IsCancelled &cancelled)
{
    AISession session(m_timeout, cancelled);
    const QStringList ids = listModels(session, provider, key);
    return QSet<QString>(ids.begin(), ids.end());
}

// The ids in the provider's own order, each once.
QStringList AIClient::listModels(AISession &session, const AIProvider &provider, const QString &key)
{
    AISession::Response response;
    // Failure gives an empty list rather than an error, so that tryEndpoint() can still report why
    // the model itself failed.
    try {
        response = session.get(AISettings::route(provider.modelsURL, provider.id), {{"Authorization", bearer(key)}},
                               kModelListLimit);
    } catch (const std::exception &) {
        return {};
    }
    if (!success(response.status))
        return {};
    // Text that is not JSON, or has no "data" array, passes through as empty values and ends as an
    // empty list.
    const QJsonValue data = QJsonDocument::fromJson(response.body.toUtf8()).object().value("data");
    QStringList ids;
    for (const QJsonValue &element : data.toArray()) {
        // An element that is not an object discards the whole list, while an object without a text
        // id is merely skipped.
        if (!element.isObject())
            return {};
        const QJsonValue id = element.toObject().value("id");
        if (!id.isString())
            continue;
        QString name = id.toString();
        // "models/abc" becomes "abc"; 7 is the length of the prefix. The prefix goes before the
        // duplicate test, so both spellings count as one model.
        if (name.startsWith(QLatin1String("models/")))
            name.remove(0, 7);
        if (!ids.contains(name))
            ids.append(name);
    }
    return ids;
}

// Judges the key by asking for the model list, which needs no chat request. The first value is
// false only for 401 and 403; an unreachable service or a status such as 500 says nothing about
// the key and gives true with a text that says so.
AIClient::KeyCheck AIClient::checkKey(const AIProvider &provider, const QString &key)
{
    AISession session(m_timeout, {});
    AISession::Response response;
    try {
        response = session.get(AISettings::route(provider.modelsURL, provider.id), {{"Authorization", bearer(key)}},
                               kModelListLimit);
    } catch (const OversizedAnswer &e) {
        // Only the status tells whether the key works.
        response.status = e.status();
    } catch (const std::exception &) {
        return {true, QStringLiteral("Key saved. %1 couldn't be reached to check it, so Zor will try it on your next "
                                     "question.").arg(provider.name)};
    }
    if (success(response.status))
        return {true, QStringLiteral("Key saved and checked: %1 works.").arg(provider.name)};
    if (response.status == 401 || response.status == 403)
        return {false, QStringLiteral("%1 refused this key. Check you copied all of it.").arg(provider.name)};
    return {true, QStringLiteral("Key saved. %1 couldn't confirm it right now (%2), so Zor will try it on your next "
                                 "question.").arg(provider.name, QString::number(response.status))};
}
