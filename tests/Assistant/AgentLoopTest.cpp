/*
 * Drives the agent's question loop against a scripted server: a test queues replies, asks a
 * question, then compares the requests received, the answer and the history kept. The loop sends
 * the system prompt and recent messages, runs the tool calls a reply asks for, and sends again
 * until plain text arrives or the sixth request is used up. Later tests cover what a failed,
 * cancelled or superseded question may leave behind. Those that interrupt a question first wait
 * until the server has seen its request, because replies are handed out in the order they were
 * scripted.
 */
#include "support/QtPrinters.h"

#include "AgentWorld.h"

#include "Assistant/CancellationError.h"
#include "Assistant/ZorMemory.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using Reply = AIServerDouble::Reply;

namespace {

// Must equal, character for character, the system message that closes the sixth request.
const QString kForced =
    "Write your final answer to the user now, in plain text, using what the tools returned. Do not call any tool.";

// GoogleTest builds a new fixture for each test, so neither history nor scripted replies carry
// over from one to the next.
class AgentLoop : public ::testing::Test
{
protected:
    // Gives one array per request to the shared path, in the order received: index 3 holds the
    // messages of the fourth request.
    QList<QJsonArray> sentMessages() const
    {
        QList<QJsonArray> out;
        for (const auto &r : world.server.requests(world.sharedPath()))
            out.append(r.json().value("messages").toArray());
        return out;
    }
    // Scripts `n` replies that each call one tool.
    void toolRounds(int n, const QString &tool = "get_mac_info", const QJsonObject &args = {})
    {
        // Ids restart at call-1 on each call, so a test that calls this twice repeats ids across
        // its rounds.
        for (int i = 1; i <= n; ++i)
            world.server.on(world.sharedPath(), Reply::toolCalls({toolCall(QString("call-%1").arg(i), tool, args)}));
    }

    // Members are built in this order and destroyed in reverse. The agent takes the store, so the
    // store comes first, and the agent is gone before the world that holds the server.
    AssistantWorld world;
    FixedStore store = FixedStore::macBook();
    ZorAgent agent{store};
};

QJsonObject msg(const QString &role, const QString &content)
{
    // Comparisons take in the whole object, so a message with an extra key does not equal one
    // built here.
    return {{"role", role}, {"content", content}};
}

QByteArray textDelta(const QString &text)
{
    // Compact JSON adds no line breaks and escapes those inside the text, so each chunk fits on
    // one data line of the event stream.
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", text}}}}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

TEST_F(AgentLoop, AnswerWithoutToolsTakesOneRequest)
{
    world.server.on(world.sharedPath(), Reply::chat("Your Mac is fine."));
    const ZorAgent::Answer answer = answerOf(agent, "Is my Mac OK?");
    EXPECT_EQ(answer.text, "Your Mac is fine.");
    EXPECT_TRUE(answer.suggestions.isEmpty());

    const auto requests = world.server.requests(world.sharedPath());
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject body = requests.first().json();
    EXPECT_EQ(body.value("tools").toArray(), ZorAgent::tools());
    EXPECT_EQ(body.value("messages").toArray(),
              QJsonArray({msg("system", AgentPrompt(store).systemPrompt()), msg("user", "Is my Mac OK?")}));
    // The system prompt goes out with the request but is not kept in the history.
    EXPECT_EQ(agent.history(),
              QJsonArray({msg("user", "Is my Mac OK?"), msg("assistant", "Your Mac is fine.")}));
}

TEST_F(AgentLoop, WindowNeverStartsWithToolResults)
{
    QJsonArray history;
    // Gives m0 to m28; the question m29 makes thirty.
    for (int i = 0; i < 29; ++i)
        history.append(msg(i % 2 ? "assistant" : "user", QString("m%1").arg(i)));
    // The last 24 of the 30 messages begin at index 6.
    history[6] = QJsonObject{{"role", "tool"}, {"tool_call_id", "a"}, {"content", "r1"}};
    history[7] = QJsonObject{{"role", "tool"}, {"tool_call_id", "b"}, {"content", "r2"}};
    agent.setHistory(history);
    world.server.on(world.sharedPath(), Reply::chat("ok"));
    answerOf(agent, "m29");

    const QJsonArray sent = sentMessages().first();
    // Indices 6 and 7 are tool results whose calling message is cut off, so the window moves on to
    // 8. Messages 8 to 29 are 22, plus the system prompt.
    ASSERT_EQ(sent.size(), 1 + 22);
    EXPECT_EQ(sent.at(0)["role"], "system");
    EXPECT_EQ(sent.at(1), history.at(8));
    EXPECT_EQ(sent.last(), msg("user", "m29"));
    // The window limits only what is sent: the 29 messages, the question and the answer all stay.
    EXPECT_EQ(agent.history().size(), 31);
}

TEST_F(AgentLoop, SixthRequestCarriesNoToolsAndForcesTheAnswer)
{
    toolRounds(2);
    // Remembered in round three, the fact is in the prompt of request four.
    world.server.on(world.sharedPath(), Reply::toolCalls({toolCall("call-3", "remember", {{"fact", "plays CS2"}})}));
    // Two, one and two rounds make five, so the chat reply below meets the sixth request.
    toolRounds(2);
    world.server.on(world.sharedPath(), Reply::chat("**Done** with what I found."));
    const ZorAgent::Answer answer = answerOf(agent, "Tune my Mac");
    EXPECT_EQ(answer.text, "Done with what I found.");

    const auto requests = world.server.requests(world.sharedPath());
    ASSERT_EQ(requests.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(requests.at(i).json().value("tools").toArray(), ZorAgent::tools()) << i;
    const QJsonObject last = requests.at(5).json();
    EXPECT_FALSE(last.contains("tools"));
    EXPECT_FALSE(last.contains("tool_choice"));
    // The instruction comes last in the request and, as the roles below show, does not enter the
    // history.
    EXPECT_EQ(last.value("messages").toArray().last(), msg("system", kForced));
    // The third request went out before its reply asked to remember the fact. This check searches
    // the raw body, where JSON writes a line break as a backslash and an n; the next one reads
    // decoded text.
    EXPECT_FALSE(requests.at(2).body.contains("plays CS2\\n"));
    EXPECT_TRUE(sentMessages().at(3).first()["content"].toString().contains("\n- plays CS2\n"));
    // Question, five assistant messages with their tool results, and the answer.
    EXPECT_EQ(roles(agent.history()),
              "user assistant tool assistant tool assistant tool assistant tool assistant tool assistant");
}

TEST_F(AgentLoop, ASixthReplyWithToolCallsRunsThemAndGivesUp)
{
    toolRounds(5);
    world.server.on(world.sharedPath(),
                    Reply::toolCalls({toolCall("call-6", "suggest_action", {{"action", "check_health"}})}));
    const ZorAgent::Answer answer = answerOf(agent, "Tune my Mac");
    EXPECT_EQ(answer.text, "I could not finish that answer. Try asking in a simpler way.");
    // The tool call in the last reply still runs, so its button reaches the user together with the
    // fallback sentence.
    ASSERT_EQ(answer.suggestions.size(), 1);
    EXPECT_EQ(answer.suggestions.first().target, "check_health");
    EXPECT_EQ(world.server.requests(world.sharedPath()).size(), 6);
    // The question plus six pairs of call and result. The fallback sentence is returned but not
    // added, so the history ends with the result of call-6.
    EXPECT_EQ(agent.history().size(), 1 + 6 * 2);
    EXPECT_EQ(agent.history().last()["tool_call_id"], "call-6");
}

// A failed request takes back the question and what was added after it, unless it is the sixth and
// suggestions exist; then a fixed sentence is returned with the buttons. The third-request case
// shows that suggestions alone do not rescue a question.
TEST_F(AgentLoop, FailuresRollTheQuestionBack)
{
    struct Case
    {
        const char *name;
        int failing;       // the request that fails
        bool suggest;      // the first reply suggests two tweaks
        QString answer;    // empty: the question fails
    };
    const QList<Case> cases{
        {"first request", 1, false, {}},
        {"third request", 3, true, {}},
        {"sixth request without suggestions", 6, false, {}},
        {"sixth request after suggestions", 6, true,
         "Here is what fits, with Apply buttons below. Every tweak can be undone."},
    };
    for (const Case &c : cases) {
        // World and agent shadow the fixture's, so the error scripted for one case cannot answer
        // the next.
        AssistantWorld world;
        ZorAgent agent{store};
        const QJsonArray before{msg("user", "Earlier"), msg("assistant", "Earlier answer")};
        agent.setHistory(before);
        // With failing at 3, two tool replies come first and the third request meets the error;
        // with 1 the loop adds nothing.
        for (int i = 1; i < c.failing; ++i) {
            const QJsonObject suggest{{"tweak_ids", QJsonArray{"low-power", "metal-hud"}}};
            world.server.on(world.sharedPath(),
                            Reply::toolCalls({i == 1 && c.suggest ? toolCall("s", "suggest_tweaks", suggest)
                                                                  : toolCall("g", "get_mac_info")}));
        }
        world.server.on(world.sharedPath(), Reply::error(400, "Bad request"), -1);

        if (c.answer.isEmpty()) {
            EXPECT_FALSE(errorOf(agent, "Tune my Mac").isEmpty()) << c.name;
            EXPECT_EQ(agent.history(), before) << c.name;
        } else {
            const ZorAgent::Answer answer = answerOf(agent, "Tune my Mac");
            EXPECT_EQ(answer.text, c.answer) << c.name;
            EXPECT_EQ(answer.suggestions.size(), 2) << c.name;
            // The exchange up to the failed request stays.
            EXPECT_EQ(agent.history().size(), 2 + 1 + 5 * 2) << c.name;
        }
    }
}

TEST_F(AgentLoop, AnswersAreCleanedOfMarkdown)
{
    // A dash becomes a bullet only with a space after it, so "-two" stays, while heading marks go
    // even without one, as in "#NoSpace". Blank lines before a list are dropped too.
    const QList<std::pair<QString, QString>> cases{
        {"## Tips\n- **Game Mode** helps\n* __Low Power__ off", "Tips\n• Game Mode helps\n• Low Power off"},
        {"Intro\n\n\n  - one\n-two", "Intro\n• one\n-two"},
        {"###### Deep\n#NoSpace", "Deep\nNoSpace"},
        {"  \n plain \n", "plain"},
    };
    for (const auto &[raw, clean] : cases)
        EXPECT_EQ(ZorAgent::cleanAnswer(raw), clean) << raw.toStdString();

    world.server.on(world.sharedPath(), Reply::chat(cases.first().first));
    EXPECT_EQ(answerOf(agent, "Tips?").text, cases.first().second);
    // A message without content gives an empty answer rather than a failed question.
    world.server.on(world.sharedPath(), Reply::json({{"choices", QJsonArray{QJsonObject{
                                                                  {"message", QJsonObject{{"role", "assistant"}}}}}}}));
    EXPECT_EQ(answerOf(agent, "Anything?").text, "");
}

TEST_F(AgentLoop, SuggestionBlocksInTheTextBecomeButtons)
{
    struct Case
    {
        QString reply;
        QString answer;
        QStringList targets;
    };
    // In the first case the fence and the line announcing the buttons go with the block, the
    // leftover line breaks shrink to one blank line, and LOW-POWER finds low-power. Only JSON with
    // tweak_ids is taken out, so the volume block stays, and without such a block a line about
    // buttons stays as well.
    const QList<Case> cases{
        {"Two tweaks fit.\nI will show you the buttons:\n```json\n{\"tweak_ids\": [\"LOW-POWER\", \"metal-hud\"]}\n```"
         "\n\n\n\nBoth can be undone.",
         "Two tweaks fit.\n\nBoth can be undone.", {"low-power", "metal-hud"}},
        {"Try this {\"tweak_ids\": [\"metal-hud\"], \"reason\": \"FPS\"} now.", "Try this  now.", {"metal-hud"}},
        {"Settings:\n```json\n{\"volume\": 3}\n```\nand {\"tweak_ids\": [\"low-power\"]}",
         "Settings:\n```json\n{\"volume\": 3}\n```\nand", {"low-power"}},
        {"No block here, but Apply buttons:\n- one", "No block here, but Apply buttons:\n• one", {}},
    };
    for (const Case &c : cases) {
        AssistantWorld world;
        ZorAgent agent{store};
        world.server.on(world.sharedPath(), Reply::chat(c.reply));
        const ZorAgent::Answer answer = answerOf(agent, "What fits?");
        EXPECT_EQ(answer.text, c.answer) << c.reply.toStdString();
        QStringList targets;
        for (const AgentSuggestion &s : answer.suggestions)
            targets.append(s.target);
        EXPECT_EQ(targets, c.targets) << c.reply.toStdString();
    }
}

TEST_F(AgentLoop, StreamedTextIsCleanedButKeepsItsBlocks)
{
    // With a stored key the request goes to that provider's own path instead of the shared one.
    world.storeKey("groq", "gsk-test");
    const QString block = "```json\n{\"tweak_ids\": [\"metal-hud\"]}\n```";
    world.server.on(world.chatPath("groq"), Reply::sse({textDelta("**Hi**"), textDelta("\n" + block)}));
    QStringList seen;
    // The callback runs on another thread, as offMain confirms, so the list is filled under a lock
    // and the flag is atomic.
    QMutex lock;
    std::atomic_bool offMain = false;
    QThread *main = QThread::currentThread();
    const ZorAgent::Answer answer = answerOf(agent, "Hello", [&](const QString &text) {
        QMutexLocker locked(&lock);
        seen.append(text);
        offMain = QThread::currentThread() != main;
    });
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), "Hi");
    // Each call receives the text so far, not just the newest piece. The block is still in it;
    // only the finished answer has it removed and turned into a button.
    EXPECT_EQ(seen.last(), "Hi\n" + block);
    EXPECT_TRUE(offMain);
    EXPECT_EQ(answer.text, "Hi");
    ASSERT_EQ(answer.suggestions.size(), 1);
}

TEST_F(AgentLoop, ACancelledQuestionLeavesTheHistoryAlone)
{
    world.server.on(world.sharedPath(), Reply::never());
    QFuture<ZorAgent::Answer> asked = agent.ask("Never answered");
    // Events must keep running on this thread while the request travels. Cancelling before it
    // arrives could leave the never-ending reply queued for the next question.
    while (world.server.requests().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    asked.cancel();
    awaited(asked);
    EXPECT_TRUE(asked.isCanceled());
    EXPECT_TRUE(agent.history().isEmpty());

    world.server.on(world.sharedPath(), Reply::chat("Here."));
    EXPECT_EQ(answerOf(agent, "Again").text, "Here.");
    EXPECT_EQ(agent.history(), QJsonArray({msg("user", "Again"), msg("assistant", "Here.")}));
}

TEST_F(AgentLoop, AnAbandonedQuestionNeverTouchesTheNextChat)
{
    // The first question's answer comes late; a new chat starts meanwhile.
    Reply late = Reply::toolCalls({toolCall("r", "remember", {{"fact", "late fact"}})});
    // Leaves time for the second question to be asked and answered while this reply is still
    // pending.
    late.delayMs = 400;
    world.server.on(world.sharedPath(), late);
    bool lateText = false;
    QFuture<ZorAgent::Answer> first = agent.ask("First", [&](const QString &) { lateText = true; });
    while (world.server.requests().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Replacing the history is what abandons the first question; nothing calls cancel on its
    // future.
    agent.setHistory({});

    world.server.on(world.sharedPath(), Reply::chat("Second answer."));
    // Queued behind the second answer, so if the first question went on after its late reply, its
    // next request would meet this error.
    world.server.on(world.sharedPath(), Reply::error(400, "Bad"), -1);
    EXPECT_EQ(answerOf(agent, "Second").text, "Second answer.");
    awaited(first);
    // waitForFinished rethrows an exception stored in the future; a future that was merely
    // cancelled would not throw here.
    EXPECT_THROW(first.waitForFinished(), CancellationError);
    EXPECT_FALSE(lateText);
    EXPECT_EQ(agent.history(), QJsonArray({msg("user", "Second"), msg("assistant", "Second answer.")}));
    // Its tool calls never ran.
    EXPECT_TRUE(ZorMemory::facts().isEmpty());
}

TEST_F(AgentLoop, ANewerQuestionAbandonsTheOneStillRunning)
{
    // An error is used because a failure normally takes messages back, which here would hit those
    // of the second question.
    Reply late = Reply::error(400, "Bad");
    late.delayMs = 300;
    world.server.on(world.sharedPath(), late);
    agent.setHistory({msg("user", "Earlier"), msg("assistant", "Earlier answer")});
    QFuture<ZorAgent::Answer> first = agent.ask("First");
    while (world.server.requests().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // Asking again is enough to abandon the first question, without replacing the history. Its
    // text is gone from the history too, so "Second" lands at index 2, right after the earlier
    // exchange.
    world.server.on(world.sharedPath(), Reply::chat("Second answer."));
    EXPECT_EQ(answerOf(agent, "Second").text, "Second answer.");
    awaited(first);
    EXPECT_THROW(first.waitForFinished(), CancellationError);
    // The first question's failure rolled nothing back.
    EXPECT_EQ(roles(agent.history()), "user assistant user assistant");
    EXPECT_EQ(agent.history().at(2), msg("user", "Second"));
}

TEST_F(AgentLoop, AnAgentGoneMidQuestionEndsItsQuestion)
{
    world.server.on(world.sharedPath(), Reply::never());
    QFuture<ZorAgent::Answer> asked;
    {
        ZorAgent shortLived{store};
        asked = shortLived.ask("Never answered");
        while (world.server.requests().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // No events are processed between the end of the block and this check, so the future must
    // already be finished when the agent's destructor returns.
    EXPECT_TRUE(asked.isFinished());
    EXPECT_TRUE(asked.isCanceled());
}
