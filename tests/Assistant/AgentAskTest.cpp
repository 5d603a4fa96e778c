/*
 * Runs one question through the agent and checks the final answer, what each request carried and
 * that the simulated Mac was left alone. The three replies share a path and serve one request
 * each, so they are used up in the order they were added.
 */
#include "support/QtPrinters.h"

#include "AgentWorld.h"

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

// A question on a simulated Mac, answered by the loopback service in two rounds
// of tool calls: the model searches the catalog, then offers what it found.
TEST(AgentAsk, SearchThenSuggestOnASimulatedMac)
{
    AssistantWorld world;
    SimStore store;
    // With one tweak already on, the prompt has a count of 1 and an "applied" row to check.
    ASSERT_TRUE(store.engine().apply({store.engine().find("metal-hud")}).isEmpty());
    store.refresh();
    ZorAgent agent{store};

    const QString path = world.sharedPath();
    world.server.on(path, Reply::toolCalls({toolCall("call-search", "search_tweaks",
                                                     {{"query", "mouse acceleration"}, {"only_not_applied", true}})}));
    // The id's capitals differ from the catalog's; the suggestion must still come out as
    // mouse-acceleration-off.
    world.server.on(path, Reply::toolCalls({toolCall("call-suggest", "suggest_tweaks",
                                                     {{"tweak_ids", QJsonArray{"Mouse-Acceleration-Off"}},
                                                      {"reason", "Aim stays the same at any speed."}})}));
    world.server.on(path, Reply::chat("## For aiming\n- **Turn off mouse acceleration**: same flick, same turn.\n"
                                      "- Raise the mouse's DPI to make up for it."));

    const ZorAgent::Answer answer = answerOf(agent, "My aim feels off in CS2. What can I change?");
    // The answer is plain text: heading and bold marks are gone and each "- " has become a bullet.
    EXPECT_EQ(answer.text, "For aiming\n• Turn off mouse acceleration: same flick, same turn.\n"
                           "• Raise the mouse's DPI to make up for it.");
    EXPECT_EQ(answer.suggestions, (QList<AgentSuggestion>{{"tweak", "mouse-acceleration-off",
                                                            "Turn off mouse acceleration",
                                                            "Aim stays the same at any speed."}}));

    const auto requests = world.server.requests(path);
    // Search round, suggest round and closing text make three. The test stops here otherwise,
    // since the checks below index up to 2.
    ASSERT_EQ(requests.size(), 3);
    const QString prompt = requests.at(0).json()["messages"][0]["content"].toString();
    EXPECT_TRUE(prompt.contains(QString("Tweaks applied now: 1 of %1.").arg(store.items().size())));
    EXPECT_TRUE(prompt.contains("\nmetal-hud | Show the Metal performance HUD | Gaming | low | applied\n"));
    EXPECT_TRUE(prompt.contains("\nThis Mac:\nModel: " + store.profile().model + " (MacBook, Apple silicon)\n"));

    // The search result went back to the model as the answer to its call.
    const QJsonArray second = requests.at(1).json()["messages"].toArray();
    // Each round sends the conversation so far, so the second request ends with the tool result,
    // tied to its call by tool_call_id.
    EXPECT_EQ(roles(second), "system user assistant tool");
    EXPECT_EQ(second.last()["tool_call_id"], "call-search");
    EXPECT_TRUE(second.last()["content"].toString().startsWith(
        "mouse-acceleration-off | Turn off mouse acceleration | Input | risk medium | needs log out | "));
    const QJsonArray third = requests.at(2).json()["messages"].toArray();
    EXPECT_EQ(third.last()["content"],
              "Shown to the user with Apply buttons: Turn off mouse acceleration. Nothing was applied.");

    // The history leaves out the system message and keeps the question, two pairs of call and
    // result, and the final answer.
    EXPECT_EQ(roles(agent.history()), "user assistant tool assistant tool assistant");
    // Nothing changed on the Mac: the tweak is still off.
    store.refresh();
    // Kept in a local so that begin, end and the found iterator all belong to the same list.
    const auto items = store.items();
    const auto mouse = std::find_if(items.begin(), items.end(),
                                    [](const AgentStore::Item &i) { return i.tweak->id() == "mouse-acceleration-off"; });
    ASSERT_NE(mouse, items.end());
    EXPECT_FALSE(mouse->applied);
}
