/*
 * Runs AIClient against a loopback server that plays the providers and the shared service, and
 * checks both what the client returns and which requests arrived. A test makes an AssistantWorld,
 * stores a key for each provider that should be tried, queues replies by path and sometimes by
 * model, and then asks. Providers with a key are tried first and the shared service last, so the
 * answer "shared" shows that the client gave up on a keyed provider. A failed request leads either
 * to another model of the same provider or straight to the next service, and the request counts
 * tell the two apart. The world has to come before the client's requests, as it sets the
 * environment variable that points them at the double.
 */
#include "AssistantWorld.h"

#include "Assistant/AIClient.h"
#include "Assistant/AIReplies.h"
#include "Assistant/CancellationError.h"
#include "Assistant/JsonReadError.h"
#include "System/AIError.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

namespace {

// Sent by nearly all tests and compared with the body that arrives, so the client must pass
// messages on unchanged.
const QJsonArray kMessages{QJsonObject{{"role", "system"}, {"content", "You are Zor."}},
                           QJsonObject{{"role", "user"}, {"content", "Why is my Mac hot?"}}};

const QJsonArray kTools{QJsonObject{
    {"type", "function"},
    {"function", QJsonObject{{"name", "get_mac_info"},
                             {"description", "Hardware and load"},
                             {"parameters", QJsonObject{{"type", "object"}, {"properties", QJsonObject{}}}}}}}};

// Wraps a piece as choices[0].delta, the shape in which a chat completion stream carries its
// parts.
QByteArray delta(const QJsonObject &d)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"delta", d}}}}}).toJson(QJsonDocument::Compact);
}

QByteArray textDelta(const QString &text)
{
    return delta({{"content", text}});
}

// One fragment of a tool call. A call may be spread over several of these, with its name and id in
// the first and its arguments cut anywhere.
QByteArray callDelta(const QJsonObject &piece)
{
    return delta({{"tool_calls", QJsonArray{piece}}});
}

QString errorOf(const std::function<void()> &run)
{
    // Catches AIError alone. Another exception, such as JsonReadError, passes through and fails
    // the test instead of being mistaken for a message.
    try {
        run();
    } catch (const AIError &e) {
        return e.message();
    }
    return QStringLiteral("(no AIError)");
}

// The reply's text, or the message of the AIError it ended with.
QString answer(AIClient &client, const AIClient::OnText &onText = {})
{
    QString text;
    // When complete throws, text is left empty and the message comes back in error. A reply
    // without text, for example one with tool calls only, shows as "(no text)", so it cannot be
    // confused with an empty answer.
    const QString error = errorOf([&] { text = client.complete(kMessages, {}, onText).text.value_or("(no text)"); });
    return error == QStringLiteral("(no AIError)") ? text : error;
}

QStringList modelSettings()
{
    // Lists the settings in which a provider's last working model is remembered. An empty list
    // means that the call stored none.
    QStringList keys;
    for (const QString &k : AISettings::defaults().all().keys())
        if (k.startsWith("ai.model."))
            keys.append(k);
    return keys;
}

} // namespace

TEST(AIClient, SharedServiceAloneGetsTheDeviceAndNoKey)
{
    // No key is stored, so the shared service is the only one to ask.
    AssistantWorld world;
    world.server.on(world.sharedPath(), Reply::chat("It is fine."));
    AIClient client;
    // Set if the callback is called. The shared service is asked without "stream" even when a
    // callback is given, so its text comes with the returned reply alone.
    bool streamedText = false;
    const ChatReply reply = client.complete(kMessages, kTools, [&](const QString &) { streamedText = true; });

    EXPECT_EQ(reply.text, QStringLiteral("It is fine."));
    EXPECT_EQ(client.lastProvider(), QStringLiteral("Zorvek's shared AI"));
    EXPECT_FALSE(streamedText);
    const auto requests = world.server.requests();
    ASSERT_EQ(requests.size(), 1);
    const auto &r = requests.first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, world.sharedPath());
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // Without a key there is no Authorization header. The device id identifies the caller instead,
    // and it must be the same 32 characters that AISettings reports.
    EXPECT_FALSE(r.has("Authorization"));
    EXPECT_EQ(r.header("X-Zorvek-Device"), AISettings::deviceID().toUtf8());
    EXPECT_EQ(r.header("X-Zorvek-Device").size(), 32);
    EXPECT_FALSE(r.has("X-Title"));
    const QJsonObject body = r.json();
    EXPECT_EQ(body.value("model"), "openai/gpt-oss-120b");
    EXPECT_EQ(body.value("messages"), kMessages);
    EXPECT_EQ(body.value("temperature").toDouble(), 0.4);
    EXPECT_EQ(body.value("max_completion_tokens"), 1200);
    // The limit on the answer's length goes by one of two names, depending on the provider, and
    // only one of them may be in the body.
    EXPECT_FALSE(body.contains("max_tokens"));
    EXPECT_FALSE(body.contains("stream"));
    EXPECT_EQ(body.value("tools"), kTools);
    EXPECT_EQ(body.value("tool_choice"), "auto");
    // An answer from the shared service does not store a model.
    EXPECT_TRUE(modelSettings().isEmpty());
}

TEST(AIClient, NoToolsMeansNoToolChoice)
{
    AssistantWorld world;
    world.server.on(world.sharedPath(), Reply::chat("ok"));
    AIClient client;
    // With an empty tool list both fields have to be absent, not sent as an empty list with
    // "auto".
    client.complete(kMessages, {});
    const QJsonObject body = world.server.requests().first().json();
    EXPECT_FALSE(body.contains("tools"));
    EXPECT_FALSE(body.contains("tool_choice"));
}

TEST(AIClient, GroqModelSettingLeadsGroqAndTheSharedService)
{
    AssistantWorld world;
    AISettings::setSetting("ai.groqModel", "openai/gpt-oss-20b");
    world.storeKey("groq", "gsk-1");
    // The -1 keeps this reply in place for each request on the path, whatever model it names. A
    // reply queued without a count is used up by one request.
    world.server.on(world.chatPath("groq"), Reply::error(503, "over capacity"), -1);
    // With a model name the reply goes only to requests for that model, so the order of models can
    // be seen from which reply comes back.
    world.server.on(world.sharedPath(), "openai/gpt-oss-20b", Reply::error(503, "over capacity"));
    world.server.on(world.sharedPath(), "openai/gpt-oss-120b", Reply::chat("shared"));
    AIClient client;
    EXPECT_EQ(answer(client), "shared");
    // The model from the setting is tried first and the built-in one after it, at Groq and again
    // at the shared service.
    const QStringList order{"openai/gpt-oss-20b", "openai/gpt-oss-120b"};
    EXPECT_EQ(world.server.models(world.chatPath("groq")), order);
    EXPECT_EQ(world.server.models(world.sharedPath()), order);
    // Groq moves through its known models only. Running out of them does not make the client ask
    // for the list of models.
    EXPECT_TRUE(world.server.requests(world.modelsPath("groq")).isEmpty());
}

TEST(AIClient, KeyedProviderStreamsTextAndToolCalls)
{
    AssistantWorld world;
    world.storeKey("groq", "gsk-live-key");
    world.storeKey("cerebras", "csk-1");
    // Two providers have keys, and this setting decides that Groq is asked before Cerebras. The
    // single request below shows that Cerebras was not needed.
    AISettings::setSetting("ai.primary", "groq");
    // Fragments are joined by their index: call 0 starts with empty arguments and gathers {"part":
    // and "thermals"} into one JSON text. Call 1 gets no arguments at all and must end up with
    // "{}", so that whoever runs the tool finds an object.
    world.server.on(world.chatPath("groq"), "openai/gpt-oss-120b",
                    Reply::sse({textDelta("Let me "), textDelta("look."),
                                callDelta({{"index", 0}, {"id", "call_a"}, {"type", "function"},
                                           {"function", QJsonObject{{"name", "get_mac_info"}, {"arguments", ""}}}}),
                                callDelta({{"index", 0}, {"function", QJsonObject{{"arguments", "{\"part\":"}}}}),
                                callDelta({{"index", 0}, {"function", QJsonObject{{"arguments", "\"thermals\"}"}}}}),
                                callDelta({{"index", 1}, {"id", "call_b"},
                                           {"function", QJsonObject{{"name", "read_mac_data"}}}})}));
    AIClient client;
    QStringList reported;
    const ChatReply reply =
        client.complete(kMessages, kTools, [&](const QString &text) { reported.append(text); });

    EXPECT_EQ(reply.text, QStringLiteral("Let me look."));
    // The callback gets the whole text so far, not the new piece, so a caller can simply replace
    // what it shows.
    EXPECT_EQ(reported, (QStringList{"Let me ", "Let me look."}));
    ASSERT_EQ(reply.toolCalls.size(), 2);
    EXPECT_EQ(reply.toolCalls[0], (ToolCall{"call_a", "get_mac_info", R"({"part":"thermals"})"}));
    EXPECT_EQ(reply.toolCalls[1], (ToolCall{"call_b", "read_mac_data", "{}"}));
    // The reply also carries the assistant message with both calls in it, not just the parsed
    // list.
    EXPECT_EQ(reply.message.value("tool_calls").toArray().size(), 2);
    EXPECT_EQ(client.lastProvider(), QStringLiteral("Groq"));

    const auto requests = world.server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer gsk-live-key");
    // The device id belongs to the shared service and is not sent to a provider that has the
    // user's key.
    EXPECT_FALSE(requests[0].has("X-Zorvek-Device"));
    EXPECT_EQ(requests[0].json().value("stream"), true);
    EXPECT_EQ(requests[0].json().value("max_completion_tokens"), 1200);
    EXPECT_TRUE(modelSettings().isEmpty());
}

TEST(AIClient, KeyedProviderAnswersWithoutStreaming)
{
    AssistantWorld world;
    world.storeKey("openrouter", "or-1");
    // Two deviations in one reply: arguments given as an object instead of a text, and a call with
    // neither id nor arguments. The first has to become compact JSON text and the second needs an
    // id made up for it, 12 characters long.
    world.server.on(world.chatPath("openrouter"),
                    Reply::toolCalls({QJsonObject{{"id", "c1"},
                                                  {"type", "function"},
                                                  {"function", QJsonObject{{"name", "search_tweaks"},
                                                                           {"arguments", QJsonObject{{"query", "dock"}}}}}},
                                      QJsonObject{{"function", QJsonObject{{"name", "list_applied"}}}}}));
    AIClient client;
    const ChatReply reply = client.complete(kMessages, kTools);

    // Tool calls without content leave the text absent, not empty.
    EXPECT_FALSE(reply.text);
    ASSERT_EQ(reply.toolCalls.size(), 2);
    EXPECT_EQ(reply.toolCalls[0], (ToolCall{"c1", "search_tweaks", R"({"query":"dock"})"}));
    EXPECT_EQ(reply.toolCalls[1].name, "list_applied");
    EXPECT_EQ(reply.toolCalls[1].id.size(), 12);
    const auto r = world.server.requests().first();
    EXPECT_EQ(r.header("X-Title"), "Zorvek");
    // No callback was passed, so a whole reply is asked for and "stream" is left out.
    EXPECT_FALSE(r.json().contains("stream"));
    // OpenRouter gets the limit as max_tokens, where Groq and the shared service get
    // max_completion_tokens.
    EXPECT_EQ(r.json().value("max_tokens"), 1200);
    EXPECT_FALSE(r.json().contains("max_completion_tokens"));
    // The model that answered is stored here, even though it was the first one tried.
    EXPECT_EQ(AISettings::setting("ai.model.openrouter"), QStringLiteral("openai/gpt-oss-120b:free"));
    EXPECT_EQ(client.lastProvider(), QStringLiteral("OpenRouter (free models)"));
}

TEST(AIClient, GeminiMissingModelFetchesTheLiveListOnce)
{
    AssistantWorld world;
    world.storeKey("gemini", "gem-key");
    // Each Gemini model is refused as missing, which forces the client through the whole candidate
    // list.
    world.server.on(world.chatPath("gemini"), Reply::error(404, "models/gemini-2.5-flash is not found"), -1);
    // Of the eleven names listed, three are tried after the first refusal. The "models/" prefix is
    // dropped, gemini-2.5-flash is not asked twice, and the lite, image, live, tts, audio, pro and
    // exp variants are passed over.
    world.server.on(world.modelsPath("gemini"),
                    Reply::models({"models/gemini-2.5-flash", "models/gemini-2.5-flash-lite", "models/gemini-2.0-flash",
                                   "models/gemini-2.5-flash-image", "models/gemini-live-2.5-flash",
                                   "models/gemini-2.5-flash-preview-tts", "models/gemini-2.5-flash-native-audio",
                                   "models/gemini-2.5-pro", "models/gemini-2.5-flash-preview-09-2025",
                                   "models/gemini-2.0-flash-001", "models/gemini-2.0-flash-exp"}));
    world.server.on(world.sharedPath(), Reply::chat("from the shared service"));
    AIClient client;
    EXPECT_EQ(answer(client, [](const QString &) {}), "from the shared service");

    // gemini-flash-latest is preferred but no longer listed, so it is not tried.
    EXPECT_EQ(world.server.models(world.chatPath("gemini")),
              (QStringList{"gemini-2.5-flash", "gemini-2.0-flash", "gemini-2.5-flash-preview-09-2025",
                           "gemini-2.0-flash-001"}));
    const auto lists = world.server.requests(world.modelsPath("gemini"));
    // Four refusals in a row, but the list is fetched once and then reused.
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].method, "GET");
    EXPECT_EQ(lists[0].header("Authorization"), "Bearer gem-key");
    for (const auto &r : world.server.requests(world.chatPath("gemini"))) {
        EXPECT_EQ(r.json().value("max_tokens"), 1200);
        EXPECT_EQ(r.json().value("stream"), true);
    }
    // No model answered, so none may be remembered.
    EXPECT_FALSE(AISettings::setting("ai.model.gemini"));
}

TEST(AIClient, AFailedLiveListEndsTheEndpoint)
{
    AssistantWorld world;
    world.storeKey("gemini", "gem-key");
    world.server.on(world.chatPath("gemini"), Reply::error(404, "not found"), -1);
    // When the list cannot be read there are no more candidates, and the client goes to the next
    // service after the single model it had tried.
    world.server.on(world.modelsPath("gemini"), Reply::error(401, "no"));
    world.server.on(world.sharedPath(), Reply::chat("shared"));
    AIClient client;
    EXPECT_EQ(answer(client), "shared");
    EXPECT_EQ(world.server.models(world.chatPath("gemini")), QStringList{"gemini-2.5-flash"});
}

TEST(AIClient, StatusesThatTryAnotherModel)
{
    struct Case
    {
        int status;
        const char *body;
        // True if the same provider should be asked with its next model, false if the client
        // should leave the provider.
        bool nextModel;
    };
    // 503, 498 and 404 lead to another model by status alone. 429 and 400 do so only if the
    // message speaks of a model, in any case of letters: a limit for one model leaves the others
    // usable, while "Too many requests" hits the whole account. 401 and 500 leave the provider
    // even if the message says "model".
    const Case cases[] = {
        {503, R"({"error":{"message":"over capacity"}})", true},
        {498, R"({"error":{"message":"flex tier capacity exceeded"}})", true},
        {404, R"({"error":{"message":"not found"}})", true},
        {429, R"({"error":{"message":"Rate limit reached for model `openai/gpt-oss-120b`"}})", true},
        {429, R"({"error":{"message":"Too many requests"}})", false},
        {400, R"({"error":{"message":"The MODEL is decommissioned"}})", true},
        {400, R"({"error":{"message":"messages must not be empty"}})", false},
        {401, R"({"error":{"message":"Invalid API Key"}})", false},
        {500, R"({"error":{"message":"model crashed"}})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.status).arg(c.body).toStdString());
        AssistantWorld world;
        world.storeKey("groq", "gsk-1");
        // Only the first model fails. The answer "groq" thus means that the second model was
        // tried, and "shared" that the provider was left.
        world.server.on(world.chatPath("groq"), "openai/gpt-oss-120b", Reply::raw(c.status, c.body));
        world.server.on(world.chatPath("groq"), "openai/gpt-oss-20b", Reply::chat("groq"));
        world.server.on(world.sharedPath(), Reply::chat("shared"));
        AIClient client;
        EXPECT_EQ(answer(client), c.nextModel ? "groq" : "shared");
        EXPECT_EQ(world.server.requests(world.chatPath("groq")).size(), c.nextModel ? 2 : 1);
        EXPECT_TRUE(world.server.requests(world.modelsPath("groq")).isEmpty());
    }
}

TEST(AIClient, RefusedKeyIsHiddenUnlessTheSharedServiceFailsToo)
{
    AssistantWorld world;
    world.storeKey("cerebras", "bad-key");
    world.server.on(world.chatPath("cerebras"), Reply::error(401, "Wrong API key"), -1);
    // The two shared replies are used in this order, one for each question below.
    world.server.on(world.sharedPath(), Reply::chat("shared answer"));
    world.server.on(world.sharedPath(), Reply::error(500, "down"));
    AIClient client;
    EXPECT_EQ(answer(client), "shared answer");
    // Even when the shared service fails as well, the message shown is about its own failure and
    // not about the refused key.
    EXPECT_EQ(answer(client), "Zorvek's shared AI is having trouble right now. Try again in a minute.");
    // The second question failed, and the name of the service that answered the first one is kept.
    EXPECT_EQ(client.lastProvider(), QStringLiteral("Zorvek's shared AI"));
    // A refusal is not remembered: the provider is asked again with the next question.
    EXPECT_EQ(world.server.requests(world.chatPath("cerebras")).size(), 2);
}

// The user has no key for the shared service: its refusal is no key to check.
TEST(AIClient, ARefusalFromTheSharedServiceIsNotAboutAKey)
{
    AssistantWorld world;
    world.server.on(world.sharedPath(), Reply::error(401, "unknown device"));
    AIClient client;
    EXPECT_EQ(answer(client), "Zorvek's shared AI refused the request. Try again later, or add your own free key in "
                              "Ask Zor settings (the gear button).");
}

TEST(AIClient, MistralRemembersTheModelThatAnswered)
{
    AssistantWorld world;
    world.storeKey("mistral", "mk-1");
    // Busy for one request only. The model is free again by the second question, so skipping it
    // then must come from the stored setting.
    world.server.on(world.chatPath("mistral"), "mistral-medium-latest", Reply::error(503, "busy"));
    world.server.on(world.modelsPath("mistral"),
                    Reply::models({"mistral-medium-latest", "mistral-small-latest", "mistral-embed"}));
    world.server.on(world.chatPath("mistral"), "mistral-small-latest", Reply::chat("small"), -1);
    AIClient client;
    EXPECT_EQ(answer(client), "small");
    EXPECT_EQ(AISettings::setting("ai.model.mistral"), QStringLiteral("mistral-small-latest"));
    EXPECT_EQ(answer(client), "small");
    // The first question tries medium, reads the list and gets its answer from small. The second
    // goes straight to small, which is now the stored model.
    EXPECT_EQ(world.server.models(world.chatPath("mistral")),
              (QStringList{"mistral-medium-latest", "mistral-small-latest", "mistral-small-latest"}));
}

TEST(AIClient, CancellingEndsTheWholeChain)
{
    AssistantWorld world;
    world.storeKey("groq", "gsk-1");
    world.storeKey("cerebras", "csk-1");
    world.server.on(world.chatPath("groq"), Reply::never());
    world.server.on(world.chatPath("cerebras"), Reply::chat("cerebras"));
    world.server.on(world.sharedPath(), Reply::chat("shared"));
    AIClient client;
    QElapsedTimer clock;
    clock.start();
    // The check turns true as soon as the first request has reached the server, so the cancel
    // arrives while Groq is holding its answer back.
    EXPECT_THROW(client.complete(kMessages, {}, {}, [&] { return !world.server.requests().isEmpty(); }),
                 CancellationError);
    EXPECT_LT(clock.elapsed(), 5000);
    // Cancelling must not count as a failed provider: Cerebras and the shared service have answers
    // ready but are not asked.
    EXPECT_EQ(world.server.requests().size(), 1);
    EXPECT_FALSE(client.lastProvider());
}

TEST(AIClient, RunsOnAWorkerAndCancelsThroughItsFuture)
{
    AssistantWorld world;
    world.storeKey("groq", "gsk-1");
    world.server.on(world.chatPath("groq"), Reply::sse({textDelta("Hi"), textDelta(" there")}));
    world.server.on(world.chatPath("groq"), Reply::never());
    AIClient client;
    QThread *const main = QThread::currentThread();
    // Atomic because the callback writes it on a worker thread while the test reads it on its own.
    // One call on the test's thread is enough to make it false for good.
    std::atomic<bool> offMain = true;
    QFuture<ChatReply> done = client.completeAsync(kMessages, {}, [&](const QString &) {
        offMain = offMain && QThread::currentThread() != main;
    });
    // result() waits for the worker to finish, so the callback has run by the time the flag is
    // read.
    EXPECT_EQ(done.result().text, QStringLiteral("Hi there"));
    EXPECT_TRUE(offMain);

    QFuture<ChatReply> stopped = client.completeAsync(kMessages, {});
    // Waits until the second request has arrived. Cancelling earlier could stop the task before it
    // sent anything, and the test would not show that a running request ends.
    while (world.server.requests().size() < 2)
        QThread::msleep(5);
    stopped.cancel();
    stopped.waitForFinished();
    EXPECT_TRUE(stopped.isCanceled());
    EXPECT_EQ(world.server.requests().size(), 2);

    world.server.on(world.chatPath("groq"), Reply::error(401, "no"));
    world.server.on(world.sharedPath(), Reply::error(429, ""));
    // An AIError thrown on the worker is kept in the future and thrown again by result(). The
    // empty body shows that the wording for 429 does not depend on a message from the service.
    EXPECT_EQ(errorOf([&] { client.completeAsync(kMessages, {}).result(); }),
              "Ask Zor has reached its limit for now. Add your own free key in Ask Zor settings (the gear button) for "
              "your own limits.");
}

TEST(AIClient, BrokenTransfersMoveOnToTheNextEndpoint)
{
    // The false leaves out the end marker. The first piece arrives at once and then nothing for
    // five seconds, well past the one-second limit used below.
    Reply slowStream = Reply::sse({textDelta("slow")}, false);
    slowStream.eventDelayMs = 5000;
    struct Case
    {
        const char *name;
        Reply groq;
        QStringList reported;
    };
    const Case cases[] = {
        {"no answer within the time-out", Reply::never(), {}},
        {"a stream that stalls", slowStream, {"slow"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssistantWorld world;
        world.storeKey("groq", "gsk-1");
        world.server.on(world.chatPath("groq"), c.groq);
        world.server.on(world.sharedPath(), Reply::chat("shared"));
        // A short time-out, so that each case costs about a second.
        AIClient client(std::chrono::milliseconds(1000));
        QStringList reported;
        EXPECT_EQ(answer(client, [&](const QString &t) { reported.append(t); }), "shared");
        // Text from the stalled stream was already shown and stays reported. The shared answer
        // replaces it through the return value, not through the callback.
        EXPECT_EQ(reported, c.reported);
        // A time-out leaves the provider at once instead of trying its second model.
        EXPECT_EQ(world.server.requests(world.chatPath("groq")).size(), 1);
    }
}

TEST(AIClient, AnErrorInsideAStreamIsAFailedStatus)
{
    struct Case
    {
        const char *error;
        bool nextModel; // as the status it names would
    };
    // The status is taken from "code" or "status", as a number or as digits in a string. A word
    // such as "invalid_api_key", or an error that is only a string, names no status that calls for
    // another model, so the client moves to the next service.
    const Case cases[] = {
        {R"({"error":{"message":"Invalid API Key","type":"invalid_request_error","code":"invalid_api_key"}})", false},
        {R"({"error":{"message":"Rate limit reached for model `openai/gpt-oss-120b`","code":429}})", true},
        {R"({"error":{"message":"over capacity","status":"503"}})", true},
        {R"({"error":"upstream failed"})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        AssistantWorld world;
        world.storeKey("groq", "gsk-1");
        // The HTTP status is 200 and some text comes first, so the failure can only be noticed
        // while the stream is being read.
        world.server.on(world.chatPath("groq"), "openai/gpt-oss-120b", Reply::sse({textDelta("Part"), c.error}));
        world.server.on(world.chatPath("groq"), "openai/gpt-oss-20b", Reply::sse({textDelta("groq")}));
        world.server.on(world.sharedPath(), Reply::chat("shared"));
        AIClient client;
        QStringList reported;
        EXPECT_EQ(answer(client, [&](const QString &t) { reported.append(t); }), c.nextModel ? "groq" : "shared");
        // The text from before the error was already reported. value(0) gives an empty string if
        // nothing was, so the check fails instead of reading past the end.
        EXPECT_EQ(reported.value(0), "Part");
        EXPECT_EQ(world.server.requests(world.chatPath("groq")).size(), c.nextModel ? 2 : 1);
        EXPECT_EQ(world.server.requests(world.sharedPath()).size(), c.nextModel ? 0 : 1);
        EXPECT_EQ(client.lastProvider(), c.nextModel ? QStringLiteral("Groq") : QStringLiteral("Zorvek's shared AI"));
    }
}

TEST(AIClient, AStreamErrorAtTheLastKeyedServiceIsWordedForItsStatus)
{
    AssistantWorld world;
    world.storeKey("mistral", "mk-1");
    qputenv("ZORVEK_AI_DEBUG", "1");
    world.server.on(world.chatPath("mistral"), Reply::sse({R"({"error":{"message":"bad key","code":401}})"}), -1);
    world.server.on(world.sharedPath(), Reply::error(500, "down"));
    AIClient client;
    // Takes over standard output until GetCapturedStdout is called, so both calls have to stay
    // around the one question.
    testing::internal::CaptureStdout();
    const QString shown = answer(client, [](const QString &) {});
    const QString debug = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(shown, "Zorvek's shared AI is having trouble right now. Try again in a minute.");
    // The keyed service's stream error went through as a 401.
    EXPECT_TRUE(debug.contains(R"(-> 401 {"error":{"code":401,"message":"bad key"}})")) << debug.toStdString();
    // A stream that ends in an error is no answer, so its model is not stored.
    EXPECT_FALSE(AISettings::setting("ai.model.mistral"));
}

TEST(AIClient, AConnectionDroppedBeforeAnyReplySendsTheRequestOnce)
{
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        AssistantWorld world;
        world.storeKey("groq", "gsk-1");
        // Dropped each time, so that a repeated request would be counted below instead of meeting
        // some other reply.
        world.server.on(world.chatPath("groq"), Reply::dropped(), -1);
        world.server.on(world.sharedPath(), Reply::dropped(), -1);
        AIClient client;
        // Both branches are written as OnText so that they have one type. The empty one asks for a
        // whole reply, the other for a stream.
        EXPECT_EQ(answer(client, streamed ? AIClient::OnText([](const QString &) {}) : AIClient::OnText()),
                  "Zorvek's shared AI didn't answer in time or couldn't be reached.");
        // A dropped connection is neither repeated nor tried with another model. The service may
        // have received the request already, so one question means one request per service.
        EXPECT_EQ(world.server.requests(world.chatPath("groq")).size(), 1);
        EXPECT_EQ(world.server.requests(world.sharedPath()).size(), 1);
    }
}

// A stream that ends before its end marker or a finish reason is a failed request,
// whether the server resets the connection or closes it in order: the next
// service answers, and what was shown of the cut answer is replaced.
TEST(AIClient, AStreamCutOffIsAFailedRequest)
{
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        AssistantWorld world;
        world.storeKey("groq", "gsk-1");
        // The false leaves out the end marker, and no finish reason is sent either, so nothing
        // says that the sentence is complete.
        Reply cut = Reply::sse({textDelta("Your GPU is warm;")}, false);
        cut.eventDelayMs = 200; // the text is read before the end
        cut.reset = reset;
        world.server.on(world.chatPath("groq"), cut, -1);
        world.server.on(world.sharedPath(), Reply::chat("shared"));
        AIClient client;
        QStringList reported;
        EXPECT_EQ(answer(client, [&](const QString &t) { reported.append(t); }), "shared");
        // The cut text was reported once. The shared answer comes without streaming and is seen
        // only in the returned text.
        EXPECT_EQ(reported, QStringList{"Your GPU is warm;"});
        EXPECT_EQ(client.lastProvider(), QStringLiteral("Zorvek's shared AI"));
        EXPECT_EQ(world.server.requests(world.chatPath("groq")).size(), 1);
    }
}

// The time-out is the whole request's: a service that trickles its answer, or
// streams it a piece at a time, cannot hold a request past it.
TEST(AIClient, ATrickleCannotHoldARequestPastItsTimeOut)
{
    Reply trickle;
    trickle.stream = true; // a plain JSON body, sent a byte at a time
    trickle.contentType = "application/json";
    // The compact body has 63 bytes. At 60 ms each it would take about 3.8 seconds, while no
    // single gap comes near the one-second limit, so a timer restarted by each byte would not
    // fire.
    for (const char byte : QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{
                                                         {"role", "assistant"}, {"content", "late"}}}}}}})
                               .toJson(QJsonDocument::Compact))
        trickle.events.append(QByteArray(1, byte));
    trickle.eventDelayMs = 60;
    QList<QByteArray> words;
    // A hundred pieces at 60 ms make six seconds of steady text, so here too only a limit on the
    // whole request can end it.
    for (int i = 0; i < 100; ++i)
        words.append(textDelta("word "));
    Reply pieces = Reply::sse(words);
    pieces.eventDelayMs = 60;
    struct Case
    {
        const char *name;
        Reply reply;
        bool streamed;
    };
    const Case cases[] = {
        {"a whole reply, a byte at a time", trickle, false},
        {"a stream, a word at a time", pieces, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssistantWorld world;
        world.storeKey("groq", "gsk-1");
        world.server.on(world.chatPath("groq"), c.reply);
        world.server.on(world.sharedPath(), c.reply);
        AIClient client(std::chrono::milliseconds(1000));
        QElapsedTimer clock;
        clock.start();
        QStringList reported;
        const auto onText = [&](const QString &t) { reported.append(t); };
        EXPECT_EQ(answer(client, c.streamed ? AIClient::OnText(onText) : AIClient::OnText()),
                  "Zorvek's shared AI didn't answer in time or couldn't be reached.");
        // Two requests of one second each, not the six seconds the answers take.
        EXPECT_LT(clock.elapsed(), 4500);
        // One request to Groq and one to the shared service, each ended by its own time-out.
        EXPECT_EQ(world.server.requests().size(), 2);
        if (c.streamed) {
            // Text did arrive before the limit, so it was the length of the stream and not silence
            // that ended it.
            EXPECT_FALSE(reported.isEmpty());
        }
    }
}

// An answer larger than a chat reply can be is refused at its bound, announced or
// not, streamed or not, and the next service is asked.
TEST(AIClient, AHugeAnswerIsRefusedAtItsBound)
{
    // Spaces after the closing brace are valid JSON, so the padded body would parse. Only its size
    // can be the reason for refusing it.
    const QByteArray padding(AIClient::kReplyLimit + 1024, ' ');
    Reply announced = Reply::raw(200, R"({"choices":[{"message":{"content":"big"}}]})" + padding);
    Reply unannounced;
    unannounced.stream = true; // chunked, no length given
    unannounced.contentType = "application/json";
    // The same body cut into pieces of 1 MiB, so the client has to count what it receives.
    for (qsizetype at = 0; at < announced.body.size(); at += 1 << 20)
        unannounced.events.append(announced.body.mid(at, 1 << 20));
    QList<QByteArray> big;
    const QByteArray piece = textDelta(QString(64 * 1024, QLatin1Char('w')));
    // Adds pieces of a little over 64 KiB until their sum is past the stream limit, so the bound
    // is crossed whatever its value is.
    for (qint64 sent = 0; sent <= AIReplies::kStreamLimit; sent += piece.size())
        big.append(piece);
    const Reply stream = Reply::sse(big);
    struct Case
    {
        const char *name;
        Reply reply;
        bool streamed;
    };
    const Case cases[] = {
        {"a reply that announces its size", announced, false},
        {"a reply that does not", unannounced, false},
        {"a stream", stream, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssistantWorld world;
        world.storeKey("groq", "gsk-1");
        world.server.on(world.chatPath("groq"), c.reply);
        // The first question finds a normal answer at the shared service. The second finds the
        // oversized one there, and as that is the last service its failure is the one put into
        // words.
        world.server.on(world.sharedPath(), Reply::chat("shared"));
        world.server.on(world.sharedPath(), announced);
        AIClient client;
        const AIClient::OnText onText = [](const QString &) {};
        EXPECT_EQ(answer(client, c.streamed ? onText : AIClient::OnText()), "shared");
        EXPECT_EQ(answer(client, c.streamed ? onText : AIClient::OnText()),
                  "Zorvek's shared AI sent an answer too large to read.");
    }
    // Just within the bound is read.
    AssistantWorld world;
    // The JSON text is 44 bytes long, so with this padding the body ends 20 bytes below the limit.
    world.server.on(world.sharedPath(), Reply::raw(200, R"({"choices":[{"message":{"content":"fits"}}]})"
                                                            + QByteArray(AIClient::kReplyLimit - 64, ' ')));
    AIClient client;
    EXPECT_EQ(answer(client), "fits");
}

TEST(AIClient, UnreadableAnswersMoveOnAndTheLastOneIsShown)
{
    struct Case
    {
        const char *body;
        QString expected;
    };
    // The first two bodies are not complete JSON and end in a JsonReadError. The other two parse
    // but hold no message, which is an AIError with its own wording.
    const Case cases[] = {
        {"<html>Bad gateway</html>", "(JsonReadError)"},
        {R"({"choices":[{"message":{"content":"cut)", "(JsonReadError)"},
        {R"({"choices":[]})", "The AI sent an answer Zor couldn't read."},
        {R"({"result":"ok"})", "The AI sent an answer Zor couldn't read."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        AssistantWorld world;
        world.storeKey("mistral", "mk-1");
        // Both services send the same body, so whichever failure comes last is of the expected
        // kind.
        world.server.on(world.chatPath("mistral"), Reply::raw(200, c.body));
        world.server.on(world.sharedPath(), Reply::raw(200, c.body));
        AIClient client;
        QString shown;
        // Done by hand instead of through answer, which would let JsonReadError pass.
        try {
            client.complete(kMessages, {});
        } catch (const AIError &e) {
            shown = e.message();
        } catch (const JsonReadError &) {
            shown = "(JsonReadError)";
        }
        EXPECT_EQ(shown, c.expected);
        // One request each: an unreadable answer does not lead to a second model.
        EXPECT_EQ(world.server.requests().size(), 2);
        // A status of 200 is not enough to remember a model or to name a provider; the answer has
        // to be readable.
        EXPECT_FALSE(AISettings::setting("ai.model.mistral"));
        EXPECT_FALSE(client.lastProvider());
    }
}

TEST(AIClient, StreamsSplitAnywhereOverTheNetwork)
{
    AssistantWorld world;
    world.storeKey("cerebras", "csk-1");
    Reply stream;
    stream.stream = true;
    stream.contentType = "text/event-stream";
    // The pause makes the parts arrive one by one, so the reader has to keep an unfinished line
    // until the rest of it comes.
    stream.eventDelayMs = 15;
    // Lines cut across chunks, CRLF split between them, broken JSON, pieces without
    // an index, and a finish reason but no end marker.
    stream.events = {"data: {\"choices\":[{\"delta\":{\"content\":\"Fans \"}}]}\r",
                     "\n\r\ndata: {\"choices\":[{\"delta\":{\"con",
                     "tent\":\"are fine.\"}}]}\r\n\r\ndata: {broken\r\n\r\n",
                     "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"id\":\"c1\",\"function\":{\"name\":\"get_live\",",
                     "\"arguments\":\"{\\\"what\\\":\"}}]}}]}\n\n",
                     "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"function\":{\"arguments\":\"\\\"fans\\\"}\"}}]},"
                     "\"finish_reason\":\"tool_calls\"}]}"};
    world.server.on(world.chatPath("cerebras"), stream);
    AIClient client;
    QStringList reported;
    const ChatReply reply = client.complete(kMessages, kTools, [&](const QString &t) { reported.append(t); });
    EXPECT_EQ(reply.text, QStringLiteral("Fans are fine."));
    // Two reports for two pieces of text. The broken JSON line and the tool call fragments cause
    // none.
    EXPECT_EQ(reported, (QStringList{"Fans ", "Fans are fine."}));
    ASSERT_EQ(reply.toolCalls.size(), 1);
    // The second fragment has neither index nor id and is joined to the call already begun:
    // {"what": and "fans"} become one argument text. The last line has no line break, so it must
    // still be read when the stream ends.
    EXPECT_EQ(reply.toolCalls[0], (ToolCall{"c1", "get_live", R"({"what":"fans"})"}));
    // The finish reason is enough to count the stream as complete, so the model is stored.
    EXPECT_EQ(AISettings::setting("ai.model.cerebras"), QStringLiteral("gpt-oss-120b"));
}

TEST(AIClient, TheLastEndpointsTransportFailureIsWorded)
{
    AssistantWorld world;
    world.server.on(world.sharedPath(), Reply::never());
    // A short time-out, as the server holds the request open without answering.
    AIClient client(std::chrono::milliseconds(300));
    EXPECT_EQ(answer(client), "Zorvek's shared AI didn't answer in time or couldn't be reached.");
}

TEST(AIClient, StreamedRequestsTakePlainAnswersAsTheyCome)
{
    AssistantWorld world;
    world.storeKey("cerebras", "csk-1");
    world.storeKey("mistral", "mk-1");
    // An error status to a streamed request is read as lines, never as text.
    world.server.on(world.chatPath("cerebras"), Reply::raw(400, "{\"error\":\r\n{\"message\":\"bad tools\"}}"));
    // A service that ignores "stream" and answers with plain JSON.
    world.server.on(world.chatPath("mistral"), Reply::chat("plain"));
    qputenv("ZORVEK_AI_DEBUG", "1");
    AIClient client;
    bool reported = false;
    testing::internal::CaptureStdout();
    const QString text = answer(client, [&](const QString &) { reported = true; });
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(text, "plain");
    // Neither the error lines nor the plain JSON may go through the callback. The answer appears
    // in the returned text alone.
    EXPECT_FALSE(reported);
    // One line per answer, in the order the services were tried. The line break inside the error
    // body is turned into a single space so that the entry stays on one line.
    EXPECT_EQ(out, "[ai] Cerebras gpt-oss-120b -> 400 {\"error\": {\"message\":\"bad tools\"}}\n"
                   "[ai] Mistral mistral-medium-latest -> 200 "
                       + QString::fromUtf8(Reply::chat("plain").body) + "\n");
}

TEST(AIClient, DebugLinesCarryNoKey)
{
    AssistantWorld world;
    const QString key = "AIzaSyD-very-secret";
    world.storeKey("gemini", key);
    // The service repeats the key in its message, and the 300 letters after it make the body
    // longer than a debug line shows.
    world.server.on(world.chatPath("gemini"),
                    Reply::error(400, "API key " + key + " not valid. Please pass a valid API key. " + QString(300, 'x')));
    world.server.on(world.sharedPath(), Reply::never());
    qputenv("ZORVEK_AI_DEBUG", "");
    AIClient client(std::chrono::milliseconds(300));
    testing::internal::CaptureStdout();
    const QString error = answer(client);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(error, "Zorvek's shared AI didn't answer in time or couldn't be reached.");
    // The shared service sent no reply, so it has no line here.
    EXPECT_EQ(out.count('\n'), 1) << out.toStdString();
    // The key is replaced by "***" inside the body while the words around it stay readable.
    EXPECT_TRUE(out.startsWith("[ai] Google Gemini gemini-2.5-flash -> 400 {\"error\":{\"message\":\"API key *** not"))
        << out.toStdString();
    EXPECT_FALSE(out.contains(key));
    EXPECT_FALSE(out.contains("Bearer"));
    // The body is cut to 220 characters, counted with the key already replaced, and the 1 is the
    // line break.
    EXPECT_EQ(out.size(), QString("[ai] Google Gemini gemini-2.5-flash -> 400 ").size() + 220 + 1);
}

TEST(AIClient, SharedServiceAddressIsASetting)
{
    struct Case
    {
        const char *name;
        QString address; // %1: the double's address
        QString expected;
    };
    // The first address ends in a slash, and the request must still arrive at a path with single
    // slashes. The other two cannot be sent anywhere and have to end in the same message as a
    // service that is down, not in a crash.
    const Case cases[] = {
        {"a base address", "%1/zorvek/", "ok"},
        {"not a web address", "::not a url::", "Zorvek's shared AI didn't answer in time or couldn't be reached."},
        {"no host", "https://", "Zorvek's shared AI didn't answer in time or couldn't be reached."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssistantWorld world;
        // The world's constructor has set this variable, which would send the request to the
        // double whatever the setting says. It has to go before the setting can be tested.
        qunsetenv("ZORVEK_AI_TEST_SERVER");
        // Only an address with a %1 gets the double's address filled in; QString::arg warns when
        // there is no place for its argument.
        AISettings::setSetting("ai.sharedURL", c.address.contains("%1") ? c.address.arg(world.server.url()) : c.address);
        world.server.on("/zorvek/openai/v1/chat/completions", Reply::chat("ok"));
        AIClient client;
        EXPECT_EQ(answer(client), c.expected);
    }
}

TEST(AIClient, ListModelsReadsIdsAndSwallowsFailures)
{
    struct Case
    {
        const char *name;
        Reply reply;
        QSet<QString> expected;
    };
    // An entry without a text id is skipped, but one that is not an object makes the whole list
    // count as unreadable. A failed status gives no ids even if its body holds a good list, and
    // the last case is valid JSON that is refused for its size alone.
    const Case cases[] = {
        {"ids with and without models/",
         Reply::raw(200, R"({"data":[{"id":"models/gemini-2.5-flash"},{"name":"no id"},{"id":"gemma-3"},{"id":7}]})"),
         {"gemini-2.5-flash", "gemma-3"}},
        {"a failed status", Reply::raw(500, R"({"data":[{"id":"a"}]})"), {}},
        {"not JSON", Reply::raw(200, "<html>"), {}},
        {"data not a list of objects", Reply::raw(200, R"({"data":[{"id":"a"},"b"]})"), {}},
        {"no data", Reply::raw(200, R"({"models":[{"id":"a"}]})"), {}},
        {"larger than a model list", Reply::raw(200, R"({"data":[{"id":"a"}]})" + QByteArray(AIClient::kModelListLimit, ' ')),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssistantWorld world;
        world.server.on(world.modelsPath("gemini"), c.reply);
        AIClient client;
        // The result is a set, so the order in which the service lists its models is lost.
        EXPECT_EQ(client.listModels(*AISettings::find("gemini"), "k"), c.expected);
    }
}

TEST(AIClient, CheckKeyTellsWhetherTheKeyWorks)
{
    struct Case
    {
        int status; // 0: nothing listens; below 0: that status with a huge body
        // False only if the service refused the key. A service that fails or cannot be reached
        // says nothing about the key, so it is still saved.
        bool ok;
        QString message;
    };
    const Case cases[] = {
        {200, true, "Key saved and checked: Groq works."},
        {401, false, "Groq refused this key. Check you copied all of it."},
        {403, false, "Groq refused this key. Check you copied all of it."},
        {500, true, "Key saved. Groq couldn't confirm it right now (500), so Zor will try it on your next question."},
        // Only the status tells: a model list too long to read still says the key works.
        {-200, true, "Key saved and checked: Groq works."},
        {0, true, "Key saved. Groq couldn't be reached to check it, so Zor will try it on your next question."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        AssistantWorld world;
        // A negative status gives a good answer with a body one byte over the limit. For 0 the
        // reply does not matter, as the request goes elsewhere.
        world.server.on(world.modelsPath("groq"), c.status < 0 ? Reply::raw(-c.status, QByteArray(AIClient::kModelListLimit + 1, ' '))
                                                  : c.status ? Reply::raw(c.status, "{}")
                                                             : Reply{});
        if (c.status == 0) {
            QTcpServer closed;
            // Port 0 lets the system pick a free port. Closing the listener again leaves an
            // address where a connection is refused at once, so the case needs no time-out.
            closed.listen(QHostAddress::LocalHost, 0);
            const quint16 port = closed.serverPort();
            closed.close();
            // Replaces the address set by the world, so it has to come after the world is made and
            // before the key is checked.
            qputenv("ZORVEK_AI_TEST_SERVER", QByteArray("http://127.0.0.1:") + QByteArray::number(port));
        }
        AIClient client;
        const AIClient::KeyCheck check = client.checkKey(*AISettings::find("groq"), "gsk-new");
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.message, c.message);
        // With status 0 no request reaches the double, and first() on an empty list is not
        // allowed.
        if (c.status) {
            // The key under test is the one passed in, sent without having been stored first.
            EXPECT_EQ(world.server.requests().first().header("Authorization"), "Bearer gsk-new");
        }
    }
}
