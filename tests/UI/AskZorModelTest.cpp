// The Ask panel's model on the application's own store over a simulated Mac, with
// every AI service pointed at a loopback double and the keys in memory.
#include "StoreWorld.h"

#include "AIServices.h"
#include "AskZorModel.h"
#include "ZorSettingsModel.h"

#include "Assistant/ZorMemory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

namespace {

// Each tweak leads a pressed button down another path: 'keys' is applied beforehand, 'risky' and
// 'ask' must be confirmed, 'loud' has a risk text in the wrong case, 'desk' needs a desktop, and
// the command of 'broken' exits with 3. 'dock' is the plain case that succeeds.
const QByteArray kCatalog = R"([
  {id: 'dock', name: 'Hide the Dock', description: 'd', category: 'Interface',
   actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'autohide', value: true}]},
  {id: 'keys', name: 'Fast key repeat', description: 'd', category: 'Input',
   actions: [{type: 'defaults', domain: 'NSGlobalDomain', key: 'KeyRepeat', value: 2}]},
  {id: 'risky', name: 'No hibernation', description: 'd', category: 'Power', risk: 'high',
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'hibernate', value: false}]},
  {id: 'ask', name: 'No Bonjour', description: 'd', category: 'Network', confirm: 'Go on?',
   actions: [{type: 'defaults', domain: 'com.apple.mdns', key: 'quiet', value: true}]},
  {id: 'loud', name: 'Loud risk', description: 'd', category: 'Power', risk: 'HIGH',
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'loud', value: true}]},
  {id: 'desk', name: 'Desktop only', description: 'd', category: 'Power', requires: ['desktop'],
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'desk', value: true}]},
  {id: 'broken', name: 'Broken', description: 'd', category: 'Gaming',
   actions: [{type: 'shell', apply: 'echo nope >&2; exit 3', check: 'false'}]},
])";

// Questions arrive here while no key is stored; tests that call storeKey script the provider's own
// path instead.
const QString kShared = AIServices::sharedPath();

// Just the function addresses are constant. The provider is looked up at the call, inside a test,
// when the services already exist.
constexpr auto chatPath = &AIServices::chatPath;
constexpr auto modelsPath = &AIServices::modelsPath;

// Wraps one piece as choices[0].delta, the form of a streamed chat event. Compact output has no
// line breaks, which would split the event's data line.
QByteArray delta(const QJsonObject &d)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"delta", d}}}}}).toJson(QJsonDocument::Compact);
}

// textDelta("Fans ") gives {"choices":[{"delta":{"content":"Fans "}}]}; the trailing space
// matters, since the pieces are joined as they come.
QByteArray textDelta(const QString &text)
{
    return delta({{"content", text}});
}

// The store on a simulated Mac, keys in memory and the AI services on the double.
class AskZorModelTest : public ::testing::Test
{
protected:
    AskZorModel &zor() { return *world.store().zor(); }
    ZorSettingsModel &settings() { return *zor().settings(); }
    // Writes past the settings model, so there is no check over the network. For "groq" the key is
    // 24 letters and the id, 28 characters. Once a question has been asked, AISettings::clearCache
    // must follow, as in the test of failures.
    void storeKey(const QString &id) { keys.put(Keychain::service(), id, QByteArray(24, 'k') + id.toUtf8()); }
    // Also true at once when nothing is running. It proves an answer only because send turns
    // thinking on before it returns.
    bool answered() { return StoreWorld::waitFor([&] { return !zor().thinking(); }); }

    // Each bubble as "me: ", "zor: " or "error: " and its text.
    QStringList bubbles()
    {
        QStringList out;
        // The sender is looked at first, so the error mark can show only on Zor's side.
        for (const ChatMessage &m : zor().messages())
            out << (m.fromUser ? "me: " : m.isError ? "error: " : "zor: ") + m.text;
        return out;
    }
    QString greeting() { return "zor: " + ChatMessage::greeting().text; }

    // Members are built from top to bottom and destroyed in reverse: the two references need ai
    // before them, and the services end while the store still exists.
    StoreWorld world{kCatalog};
    AIServices ai;
    MemorySecretStore &keys = ai.keys;
    AIServerDouble &server = ai.server;
};

} // namespace

// The first reply has a tool call and no text, so it makes no bubble. Its suggestion is kept until
// the second reply has streamed, and then hangs on that reply's bubble.
TEST_F(AskZorModelTest, AStreamedAnswerGrowsOneBubbleAndEndsWithItsSuggestions)
{
    storeKey("groq");
    Reply stream = Reply::sse({textDelta("Fans "), textDelta("are "), textDelta("fine.")});
    // The pause lets the pieces arrive as separate updates; sent together they could show up as
    // one, and the growth would not be seen.
    stream.eventDelayMs = 80;
    server.on(chatPath("groq"), Reply::toolCalls({toolCall("c1", "suggest_tweaks", {{"tweak_ids", QJsonArray{"dock"}}})}));
    server.on(chatPath("groq"), stream);

    ChatListModel &rows = *zor().rows();
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QStringList live;
    // Row 0 is the greeting, row 1 the question and row 2 the answer. The text is copied at the
    // moment of insertion, since the row goes on changing.
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, &rows, [&](const QModelIndex &, int first, int) {
        if (first == 2)
            live << rows.messages().at(2).text;
    });
    // Streaming may touch the answer's row alone; a change reported for a wider range would fail
    // here.
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, &rows, [&](const QModelIndex &from, const QModelIndex &to) {
        EXPECT_EQ(from.row(), 2);
        EXPECT_EQ(to.row(), 2);
        live << rows.messages().at(2).text;
    });

    // The blanks and the line break around the question are cut before it becomes a bubble, as the
    // list of bubbles below shows.
    zor().setInput("  Why is it hot?\n");
    zor().send(zor().input());
    EXPECT_EQ(zor().input(), "");
    // Read before the event loop runs again, so send itself must have set these states.
    EXPECT_TRUE(zor().thinking());
    EXPECT_TRUE(zor().showsThinkingRow());
    EXPECT_FALSE(zor().showsStarters());
    EXPECT_EQ(zor().headerMood(), "thinking");
    EXPECT_EQ(zor().subtitle(), "Thinking\u2026");
    ASSERT_TRUE(answered());

    EXPECT_EQ(bubbles(), QStringList({greeting(), "me: Why is it hot?", "zor: Fans are fine."}));
    EXPECT_EQ(inserted.size(), 2); // the question and the one answer bubble
    // A reset would make the view rebuild all its rows, so growth has to come as changes to one
    // row.
    EXPECT_EQ(reset.size(), 0);
    // A lower bound, because how many updates the pieces cause depends on timing.
    ASSERT_GE(live.size(), 2);
    // The piece was "Fans " but the bubble shows "Fans": the live text is trimmed for display,
    // while the space is kept for the next piece, giving "Fans are fine." at the end.
    EXPECT_EQ(live.first(), "Fans"); // the bubble appears with the first piece
    EXPECT_EQ(live.last(), "Fans are fine.");
    const ChatMessage &answer = zor().messages().at(2);
    ASSERT_EQ(answer.suggestions.size(), 1);
    EXPECT_EQ(answer.suggestions[0].kind, "tweak");
    EXPECT_EQ(answer.suggestions[0].target, "dock");
    EXPECT_EQ(answer.suggestions[0].label, "Hide the Dock");
    // An empty state means that the button has not been pressed yet.
    EXPECT_EQ(answer.suggestions[0].state, "");
    EXPECT_FALSE(zor().showsThinkingRow());
    EXPECT_FALSE(zor().answering());
    EXPECT_EQ(zor().headerMood(), "happy");
}

TEST_F(AskZorModelTest, BlankQuestionsAndQuestionsWhileThinkingChangeNothingAndStopEndsTheAnswer)
{
    // Nothing is left after trimming, so neither a bubble nor a request comes of it.
    zor().send(" \n\t ");
    EXPECT_EQ(bubbles(), QStringList({greeting()}));
    EXPECT_FALSE(zor().thinking());

    server.on(kShared, Reply::never());
    zor().send("First");
    ASSERT_TRUE(zor().thinking());
    zor().setInput("Second");
    zor().send(zor().input());
    // A refused question stays in the field, unlike an accepted one, so the user's words are not
    // lost.
    EXPECT_EQ(zor().input(), "Second");
    EXPECT_EQ(bubbles(), QStringList({greeting(), "me: First"}));

    zor().stop();
    // Stop may finish through the event loop, hence the wait; newChat, tested further down, ends
    // thinking before it returns.
    ASSERT_TRUE(answered());
    EXPECT_EQ(bubbles(), QStringList({greeting(), "me: First", "error: Stopped."}));
    EXPECT_EQ(zor().messages().last().face(), "surprised");
}

TEST_F(AskZorModelTest, StopWhileStreamingTurnsTheLiveBubbleIntoStopped)
{
    storeKey("groq");
    Reply stalls = Reply::sse({textDelta("Half an ans"), textDelta("wer.")});
    // Twenty seconds between events holds the stream after its first piece, so stop surely meets
    // half an answer.
    stalls.eventDelayMs = 20000;
    server.on(chatPath("groq"), stalls);
    zor().send("Why?");
    // The third message is the live bubble, which appears with the first piece.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return zor().messages().size() == 3; }));
    EXPECT_EQ(bubbles().last(), "zor: Half an ans");
    EXPECT_FALSE(zor().showsThinkingRow());
    zor().stop();
    ASSERT_TRUE(answered());
    // Still three bubbles: the half answer is replaced, not kept with an error below it.
    EXPECT_EQ(bubbles(), QStringList({greeting(), "me: Why?", "error: Stopped."}));
}

TEST_F(AskZorModelTest, ANewChatMidAnswerShowsTheGreetingAloneAndNothingArrivesLate)
{
    storeKey("groq");
    Reply late = Reply::sse({textDelta("Late "), textDelta("words")});
    // The pieces are due about 300 and 500 ms after the request, both after the chat has been
    // dropped.
    late.delayMs = 300;
    late.eventDelayMs = 200;
    server.on(chatPath("groq"), late);
    zor().send("First question");
    ASSERT_TRUE(zor().thinking());
    // The request must have reached the server first; otherwise this would test a question that
    // was never sent.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return server.requests(chatPath("groq")).size() == 1; }));
    zor().newChat();
    EXPECT_FALSE(zor().thinking());
    EXPECT_EQ(bubbles(), QStringList({greeting()}));
    // The agent keeps its own history beside the bubbles, and both have to be emptied.
    EXPECT_TRUE(zor().agent().history().isEmpty());
    // Longer than the whole reply takes, at most 300 + 2 * 200 = 700 ms, so a late piece would
    // have shown by now.
    QTest::qWait(1200);
    EXPECT_EQ(bubbles(), QStringList({greeting()}));
    EXPECT_FALSE(zor().thinking());

    server.on(chatPath("groq"), Reply::chat("Fresh answer."));
    zor().send("Second question");
    ASSERT_TRUE(answered());
    EXPECT_EQ(bubbles(), QStringList({greeting(), "me: Second question", "zor: Fresh answer."}));
    // The abandoned question is not part of the new chat.
    const QJsonArray sent = server.requests(chatPath("groq")).last().json()["messages"].toArray();
    // The question and one message ahead of it; with the abandoned question there would be three.
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last()["content"].toString(), "Second question");
}

TEST_F(AskZorModelTest, EmptyAnswersAndFailuresEndAsOneBubble)
{
    server.on(kShared, Reply::chat(""));
    zor().send("Anything?");
    ASSERT_TRUE(answered());
    EXPECT_EQ(bubbles().last(), "zor: (no answer)");

    // The answer begins to stream, then every service fails: the live bubble
    // becomes the failure.
    storeKey("groq");
    // The question above was asked without a key, and that finding must not outlive the new key.
    AISettings::clearCache();
    // Text and a tool call in one reply: the text opens the live bubble, and the call for
    // get_mac_info forces another round, which is the one that fails.
    server.on(chatPath("groq"),
              Reply::sse({textDelta("Let me look."),
                          delta({{"tool_calls", QJsonArray{QJsonObject{
                                                    {"index", 0}, {"id", "c1"}, {"type", "function"},
                                                    {"function", QJsonObject{{"name", "get_mac_info"}, {"arguments", "{}"}}}}}}})}));
    server.on(chatPath("groq"), Reply::error(500, "down"), -1);
    // The shared service has to fail as well, or it would answer in Groq's place.
    server.on(kShared, Reply::error(500, "down"), -1);
    // Notes the newest text at each insertion. Two entries, the question and the live bubble,
    // prove that the failure took over an existing row.
    QStringList shown;
    QObject::connect(zor().rows(), &QAbstractItemModel::rowsInserted, zor().rows(),
                     [&] { shown << zor().messages().last().text; });
    zor().send("Again?");
    ASSERT_TRUE(answered());
    EXPECT_EQ(shown, QStringList({"Again?", "Let me look."}));
    // The greeting, two questions, "(no answer)" and the failure.
    ASSERT_EQ(zor().messages().size(), 5);
    const ChatMessage &last = zor().messages().last();
    EXPECT_TRUE(last.isError);
    // The error told is that of the shared service, though Groq failed too.
    EXPECT_EQ(last.text, "Zorvek's shared AI is having trouble right now. Try again in a minute.");
}

TEST_F(AskZorModelTest, SuggestionButtonsApplyShowRunAndOpen)
{
    // Applied before the question, so that its button finds the tweak on.
    world.run({"keys"}, true);
    server.on(kShared, Reply::toolCalls({
                           toolCall("c1", "suggest_tweaks",
                                {{"tweak_ids", QJsonArray{"keys", "desk", "risky", "ask", "loud", "dock", "broken"}}}),
                           toolCall("c2", "suggest_action", {{"action", "check_health"}}),
                           toolCall("c3", "suggest_action", {{"action", "apply_recommended"}}),
                           toolCall("c4", "open_page", {{"page", "Gaming"}}),
                           toolCall("c5", "open_page", {{"page", "Tweaks"}}),
                           toolCall("c6", "open_page", {{"page", "Health"}}),
                       }));
    server.on(kShared, Reply::chat("Here you go."));
    zor().send("Make it faster");
    ASSERT_TRUE(answered());
    const QUuid bubble = zor().messages().last().id;
    // Looks the suggestion up afresh and returns a copy, so a copy kept from before a press would
    // show the old state. A miss is reported with ADD_FAILURE, because the fatal assertions cannot
    // be used in a function that returns a value.
    const auto suggestion = [&](const QString &kind, const QString &target) {
        for (const ChatSuggestion &s : zor().rows()->find(bubble)->suggestions)
            if (s.kind == kind && s.target == target)
                return s;
        ADD_FAILURE() << "no suggestion " << target.toStdString();
        return ChatSuggestion();
    };
    const auto state = [&](const QString &kind, const QString &target) { return suggestion(kind, target).state; };
    // With apply true this is the first button (Apply, Do it), with false the second (Show, Open
    // page).
    const auto press = [&](const QString &kind, const QString &target, bool apply) {
        zor().run(suggestion(kind, target), bubble, apply);
    };
    AppModel &app = world.store();

    press("tweak", "keys", true);
    EXPECT_EQ(state("tweak", "keys"), "Already on");
    press("tweak", "desk", true);
    EXPECT_EQ(state("tweak", "desk"), "Not for this Mac");
    // Both a high risk and a confirm text stop at the question. The state stays empty since
    // nothing has started, and clearing the question lets the next round prove that it raised its
    // own.
    for (const char *confirmed : {"risky", "ask"}) {
        press("tweak", confirmed, true);
        ASSERT_TRUE(app.confirming());
        EXPECT_EQ(app.confirming()->id(), confirmed);
        EXPECT_EQ(state("tweak", confirmed), "");
        app.setConfirming(std::nullopt);
    }

    // A risk text other than the three names is not high: straight through.
    press("tweak", "loud", true);
    EXPECT_EQ(state("tweak", "loud"), "Applying\u2026");
    // Pressed without waiting for 'loud', so several changes are under way and each must report to
    // its own suggestion.
    press("tweak", "dock", true);
    press("tweak", "broken", true);
    EXPECT_EQ(state("tweak", "broken"), "Applying\u2026");
    // These waits may stand in any order, as a finished state stays.
    EXPECT_TRUE(StoreWorld::waitFor([&] { return state("tweak", "dock") == "Applied"; }));
    EXPECT_TRUE(StoreWorld::waitFor([&] { return state("tweak", "broken") == "Failed"; }));
    EXPECT_TRUE(StoreWorld::waitFor([&] { return state("tweak", "loud") == "Applied"; }));
    world.settle();
    EXPECT_TRUE(world.item("dock").applied);
    EXPECT_FALSE(app.confirming());
    // A failed tweak can be tried again; an applied one has no first button left.
    EXPECT_EQ(suggestion("tweak", "broken").primaryTitle(), "Apply");
    EXPECT_EQ(suggestion("tweak", "dock").primaryTitle(), "");

    // Show changes nothing on the Mac: it searches for the tweak's name on the page of its
    // category.
    press("tweak", "dock", false);
    EXPECT_EQ(app.search(), "Hide the Dock");
    EXPECT_EQ(app.page(), Page::tweaksPage("Interface"));

    press("action", "check_health", true);
    EXPECT_EQ(app.page(), Page(Page::health));
    EXPECT_EQ(state("action", "check_health"), "Done");
    // The second button of this action just opens the tweaks filtered to the recommended ones, so
    // no state is set.
    press("action", "apply_recommended", false);
    EXPECT_TRUE(app.onlyRecommended());
    EXPECT_EQ(app.page(), Page::tweaksPage("All"));
    EXPECT_EQ(state("action", "apply_recommended"), "");

    // A page name may be a tweak category, a page of its own, or "Tweaks" for the full list.
    for (const auto &[target, page] : QList<std::pair<QString, Page>>{{"Gaming", Page::tweaksPage("Gaming")},
                                                                       {"Health", Page(Page::health)},
                                                                       {"Tweaks", Page::tweaksPage("All")}}) {
        // Starting from a page that is no target makes every round prove a real change of page.
        app.setPage(Page(Page::settings));
        press("page", target, false);
        EXPECT_EQ(app.page(), page) << target.toStdString();
        EXPECT_EQ(state("page", target), "");
    }

    // After a new chat the buttons of the old bubbles have nowhere to report.
    const ChatSuggestion old = suggestion("tweak", "desk");
    zor().newChat();
    zor().run(old, bubble, true);
    EXPECT_EQ(zor().messages().size(), 1);
}

TEST_F(AskZorModelTest, KeysAreCheckedSavedPutFirstAndRemoved)
{
    // A key is checked by asking the provider for its list of models.
    server.on(modelsPath("gemini"), Reply::models({"gemini-2.5-flash"}), -1);
    server.on(modelsPath("groq"), Reply::models({"openai/gpt-oss-120b"}), -1);
    EXPECT_EQ(settings().connectionText(), "Using Zorvek's shared AI (free daily allowance). Add your own free key in "
                                           "settings (gear) for your own limits.");
    EXPECT_EQ(settings().providerID(), "gemini");
    EXPECT_EQ(settings().keyPlaceholder(), "Paste your Google Gemini key");

    // Wrong shapes never reach the network.
    const QString refused = "That doesn't look like a Google Gemini key. Copy the whole key with the copy button on "
                            "their page.";
    // The first has 19 characters, one short. The second has 22 but a blank inside. The third has
    // 22 as typed and 19 once trimmed, so the length is judged after trimming.
    for (const QString &key : {QString(19, 'a'), QString("abcdefghij klmnopqrstu"), "  " + QString(19, 'b') + "\n"}) {
        settings().setKeyInput(key);
        settings().saveKey();
        EXPECT_EQ(settings().keyStatus(), refused) << key.toStdString();
        EXPECT_FALSE(settings().checkingKey());
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // The revision rises by one with each change that is taken, so refused keys leave it at 0.
    EXPECT_EQ(settings().revision(), 0);

    // Return while the check runs starts no second one.
    const QString first = "  " + QString(20, 'g') + " ";
    settings().setKeyInput(first);
    EXPECT_TRUE(settings().canSaveKey());
    settings().saveKey();
    EXPECT_TRUE(settings().checkingKey());
    EXPECT_FALSE(settings().canSaveKey());
    EXPECT_EQ(settings().keyStatus(), "Checking the key with Google Gemini\u2026");
    settings().saveKey();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !settings().checkingKey(); }));
    EXPECT_EQ(server.requests(modelsPath("gemini")).size(), 1);
    EXPECT_EQ(server.requests(modelsPath("gemini")).first().header("Authorization"), "Bearer " + QByteArray(20, 'g'));
    EXPECT_EQ(settings().keyStatus(), "Key saved and checked: Google Gemini works.");
    EXPECT_EQ(settings().keyInput(), "");
    EXPECT_EQ(keys.item(Keychain::service(), "gemini"), QByteArray(20, 'g'));
    // With no provider chosen before, the first saved key is put first.
    EXPECT_EQ(AISettings::setting("ai.primary"), "gemini");
    EXPECT_EQ(settings().revision(), 1);

    // A second key leaves the first asked first.
    settings().setProviderID("groq");
    EXPECT_EQ(settings().keyPlaceholder(), "Paste your Groq key");
    settings().setKeyInput(QString(30, 'q'));
    settings().saveKey();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !settings().checkingKey(); }));
    EXPECT_EQ(AISettings::setting("ai.primary"), "gemini");
    EXPECT_EQ(settings().revision(), 2);
    EXPECT_EQ(settings().connectionText(), "Using Google Gemini, then Groq, then Zorvek's shared AI if one is busy.");

    settings().askFirst("groq");
    EXPECT_EQ(settings().keyStatus(), "Zor now asks Groq first.");
    EXPECT_EQ(settings().revision(), 3);
    // The list comes in the order of asking, so Groq has moved ahead of Gemini although its key
    // was saved later.
    const QVariantList saved = settings().savedKeys();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].toMap().value("id"), "groq");
    EXPECT_EQ(saved[0].toMap().value("first"), true);
    EXPECT_EQ(saved[1].toMap().value("first"), false);

    settings().removeKey("groq");
    EXPECT_EQ(settings().keyStatus(), "Your Groq key was removed.");
    EXPECT_EQ(settings().revision(), 4);
    EXPECT_FALSE(keys.item(Keychain::service(), "groq"));
    // Removing the key that was put first clears the choice and does not hand it to Gemini, which
    // is still used as the one key left.
    EXPECT_EQ(AISettings::setting("ai.primary"), std::nullopt);
    EXPECT_EQ(settings().connectionText(), "Using Google Gemini, then Zorvek's shared AI if one is busy.");

    // A key the provider refuses stays in the field and changes nothing.
    server.on(modelsPath("mistral"), Reply::error(401, "bad key"));
    settings().setProviderID("mistral");
    settings().setKeyInput(QString(32, 'm'));
    settings().saveKey();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !settings().checkingKey(); }));
    EXPECT_EQ(settings().keyStatus(), "Mistral refused this key. Check you copied all of it.");
    EXPECT_EQ(settings().keyInput(), QString(32, 'm'));
    EXPECT_EQ(settings().revision(), 4);

    settings().openKeyPage();
    // The simulated Mac notes what it was asked to open, so no browser starts; the address belongs
    // to the provider selected last.
    const QJsonArray opened = world.mac.state("opened").value("opened").toArray();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().toObject().value("target").toString(), AISettings::find("mistral")->keyURL);
}

TEST_F(AskZorModelTest, ChangesTheStoreRefusesAreReportedAsFailedAndChangeNothing)
{
    server.on(modelsPath("groq"), Reply::models({"openai/gpt-oss-120b"}), -1);
    // Stored before the failure is switched on, because the store refuses changes from then on
    // while it can still be read.
    keys.put(Keychain::service(), "gemini", QByteArray(24, 'g'));
    AISettings::setSetting("ai.primary", "gemini");
    keys.setFailing(true);
    ZorSettingsModel &model = settings();

    model.setProviderID("groq");
    model.setKeyInput(QString(30, 'q'));
    model.saveKey();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.checkingKey(); }));
    // The provider accepted the key and the save failed afterwards, so the key stays in the field
    // for another try and the provider put first is left alone.
    EXPECT_EQ(model.keyStatus(), "Couldn't save your Groq key: the Keychain did not take it. Nothing was changed.");
    EXPECT_EQ(model.keyInput(), QString(30, 'q'));
    EXPECT_FALSE(keys.item(Keychain::service(), "groq"));
    EXPECT_EQ(AISettings::setting("ai.primary"), "gemini");

    model.removeKey("gemini");
    EXPECT_EQ(model.keyStatus(), "Couldn't remove your Google Gemini key: the Keychain did not take the change.");
    EXPECT_TRUE(keys.item(Keychain::service(), "gemini"));
    EXPECT_EQ(model.savedKeys().size(), 1);
    // The choice may be cleared only after the key is really gone; otherwise a kept key would lose
    // its place.
    EXPECT_EQ(AISettings::setting("ai.primary"), "gemini");

    // A memory file that cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(ZorMemory::file() + "/blocked"));
    model.clearMemory();
    EXPECT_EQ(model.keyStatus(), "Zor's memory couldn't be cleared: the memory file could not be written.");
    // Three refused changes in a row, and none has counted.
    EXPECT_EQ(model.revision(), 0);

    // The folder has to go before the memory can be saved again.
    ASSERT_TRUE(QDir(ZorMemory::file()).removeRecursively());
    ASSERT_TRUE(ZorMemory::save({"plays CS2", "uses a trackpad"}));
    EXPECT_TRUE(model.hasMemory());
    EXPECT_EQ(model.memoryText(), "Zor remembers: plays CS2 \u00B7 uses a trackpad");
    model.clearMemory();
    EXPECT_EQ(model.keyStatus(), "Zor's memory was cleared.");
    EXPECT_EQ(model.revision(), 1);
    EXPECT_FALSE(model.hasMemory());
    EXPECT_EQ(model.memoryText(), "Zor doesn't remember anything about you yet.");
    QFile file(ZorMemory::file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Clearing writes an empty list and leaves the file in place.
    EXPECT_EQ(file.readAll(), "[]");
}

TEST_F(AskZorModelTest, AnotherPageOpensThePanelOnItsConversationAndAsks)
{
    server.on(kShared, Reply::chat("That crash comes from the GPU driver."));
    AppModel &app = world.store();
    // Starting on the settings proves that openWith switches back to the conversation.
    zor().setShowSettings(true);
    zor().openWith("Why does Star Courier crash?");
    EXPECT_TRUE(app.zorOpen());
    EXPECT_FALSE(zor().showSettings());
    EXPECT_TRUE(zor().thinking());
    ASSERT_TRUE(answered());
    // mid(1) skips the greeting.
    EXPECT_EQ(bubbles().mid(1), QStringList({"me: Why does Star Courier crash?",
                                             "zor: That crash comes from the GPU driver."}));
}

TEST_F(AskZorModelTest, TheGroqModelIsStoredAndTheModelStartsFromIt)
{
    EXPECT_EQ(settings().model(), "openai/gpt-oss-120b");
    settings().setModel("openai/gpt-oss-20b");
    EXPECT_EQ(AISettings::setting("ai.groqModel"), "openai/gpt-oss-20b");
    // A newly built model reads the stored choice, so the value does not live in the first object
    // alone.
    EXPECT_EQ(ZorSettingsModel().model(), "openai/gpt-oss-20b");
    EXPECT_EQ(settings().groqModels(), QStringList({"openai/gpt-oss-120b", "openai/gpt-oss-20b"}));
}

TEST(ChatSuggestionTest, TheRowShowsItsButtonsByKindAndState)
{
    struct Case { QString kind; QString state; bool label; QString primary; QString secondary; };
    // The first button is offered while the state is empty or "Failed", for tweaks and actions.
    // The second is there in all rows. A page hides its label, as the button carries that text
    // itself, and an unknown kind can only open a page.
    const QList<Case> cases = {
        {"tweak", "", true, "Apply", "Show"},
        {"tweak", "Failed", true, "Apply", "Show"},
        {"tweak", "Applying\u2026", true, "", "Show"},
        {"tweak", "Already on", true, "", "Show"},
        {"action", "", true, "Do it", "Open page"},
        {"action", "Failed", true, "Do it", "Open page"},
        {"action", "Done", true, "", "Open page"},
        {"page", "", false, "", "Open Power tweaks"},
        {"other", "", true, "", "Open page"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kind + " " + c.state).toStdString());
        // A new suggestion starts without a state, so each case sets its own afterwards; without a
        // reason the detail text is empty.
        ChatSuggestion s = ChatSuggestion::from({c.kind, "t", "Open Power tweaks", std::nullopt});
        s.state = c.state;
        EXPECT_EQ(s.showsLabel(), c.label);
        EXPECT_EQ(s.primaryTitle(), c.primary);
        EXPECT_EQ(s.secondaryTitle(), c.secondary);
        EXPECT_EQ(s.failed(), c.state == "Failed");
        EXPECT_EQ(s.detailText(), "");
    }
    const ChatSuggestion a = ChatSuggestion::from({"tweak", "dock", "Hide the Dock", "Room for the game."});
    const ChatSuggestion b = ChatSuggestion::from({"tweak", "dock", "Hide the Dock", "Room for the game."});
    // Equal content still gets separate ids, so the same tweak suggested twice can be told apart.
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.detailText(), "Room for the game.");
}
