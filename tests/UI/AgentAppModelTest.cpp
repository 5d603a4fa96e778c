/*
 * Plays a whole assistant conversation against a local server double. The question goes through
 * ZorAgent, which reads the application's store through AppAgentStore, answers the model's tool
 * calls and sends the results back until plain text arrives. The requests the server received are
 * then checked for what the model was told.
 */
#include "StoreWorld.h"

#include "AIServerDouble.h"
#include "AppAgentStore.h"
#include "MemorySecretStore.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"
#include "Assistant/ZorAgent.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QJsonDocument>

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

namespace {

// Builds one tool call in the chat completions format, where `arguments` is a string holding JSON,
// not a nested object.
QJsonObject call(const QString &id, const QString &name, const QJsonObject &arguments)
{
    return {{"id", id},
            {"type", "function"},
            {"function", QJsonObject{{"name", name},
                                     {"arguments", QString::fromUtf8(QJsonDocument(arguments).toJson())}}}};
}

} // namespace

// The application's own store, built on a simulated Mac, read by the assistant:
// the model looks up the catalog and the changes, then offers a tweak.
TEST(AgentAppModel, AQuestionAnsweredFromTheStore)
{
    StoreWorld world;
    AppModel &app = world.store();
    // Gives the store one applied tweak, so that the prompt and the "changes" topic have something
    // to report.
    world.run({"metal-hud"}, true);

    MemorySecretStore keys;
    Keychain::setStore(&keys);
    AISettings::clearCache();
    AIServerDouble server;
    qputenv("ZORVEK_AI_TEST_SERVER", server.url().toUtf8());
    const QString path = "/shared/openai/v1/chat/completions";
    // Replies on one path are served in the order they are added: two lookups, then the
    // suggestion, then the text. That makes three requests.
    server.on(path, Reply::toolCalls({call("c1", "search_tweaks", {{"query", "mouse acceleration"}}),
                                      call("c2", "read_mac_data", {{"topic", "changes"}})}));
    server.on(path, Reply::toolCalls({call("c3", "suggest_tweaks", {{"tweak_ids", QJsonArray{"mouse-acceleration-off"}}})}));
    server.on(path, Reply::chat("**Turn off mouse acceleration** for steady aim."));

    const AppAgentStore store(app);
    ZorAgent agent(store);
    QFuture<ZorAgent::Answer> asked = agent.ask("How do I aim better?");
    QFutureWatcher<ZorAgent::Answer> watcher;
    QEventLoop loop;
    // Connected before setFuture so that the end cannot be missed. Running a loop instead of
    // blocking keeps this thread's events moving meanwhile.
    QObject::connect(&watcher, &QFutureWatcher<ZorAgent::Answer>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(asked);
    if (!asked.isFinished())
        loop.exec();
    const ZorAgent::Answer answer = asked.result();

    // The Markdown asterisks of the reply are gone from the text.
    EXPECT_EQ(answer.text, "Turn off mouse acceleration for steady aim.");
    ASSERT_EQ(answer.suggestions.size(), 1);
    EXPECT_EQ(answer.suggestions.first().target, "mouse-acceleration-off");
    EXPECT_EQ(answer.suggestions.first().label, world.item("mouse-acceleration-off").name());

    const auto requests = server.requests(path);
    ASSERT_EQ(requests.size(), 3);
    const QString prompt = requests.at(0).json()["messages"][0]["content"].toString();
    EXPECT_TRUE(prompt.contains(QString("Tweaks applied now: %1 of %2.").arg(app.appliedCount()).arg(app.items().size())));
    EXPECT_TRUE(prompt.contains("\nmetal-hud | " + world.item("metal-hud").name() + " | Gaming | low | applied"));
    const QJsonArray second = requests.at(1).json()["messages"].toArray();
    // The second request ends with the two tool results in call order: the search is next to last,
    // the changes are last.
    EXPECT_TRUE(second.at(second.size() - 2)["content"].toString().startsWith("mouse-acceleration-off | "));
    EXPECT_TRUE(second.last()["content"].toString().endsWith(" Applied " + world.item("metal-hud").name()));

    // Unset while `keys` still exists, since the keychain was given a pointer to this local
    // object.
    Keychain::setStore(nullptr);
    qunsetenv("ZORVEK_AI_TEST_SERVER");
}
