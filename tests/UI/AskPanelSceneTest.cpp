// The Ask panel in the window, driven like a user, over a real store on a
// simulated Mac, with every AI service pointed at a loopback double.
#include "ShellScene.h"

#include "AIServices.h"
#include "AskZorModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

namespace {

// One harmless tweak with a single setting is enough: the suggestion test can follow it from the
// button to the value on the simulated Mac.
const QByteArray kCatalog = R"([
  {id: 'dock', name: 'Hide the Dock', description: 'Slides the Dock away.', category: 'Interface',
   actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'autohide', value: true}]},
])";

// The path on the double where questions to the shared AI arrive when no key is saved. Each test
// puts its replies there before it asks.
const QString kShared = AIServices::sharedPath();

// An item that is not there gives its path as the text, so a failed comparison says what was
// missing and the test does not crash on a null pointer.
QString text(ShellScene &s, const QString &path)
{
    QQuickItem *i = s.item(path);
    return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
}

// Sends real key presses to the window, so the text lands wherever the keyboard focus is.
// Characters are turned into Latin-1 first, so just plain text can be typed this way.
void type(ShellScene &s, const QString &keys)
{
    for (const QChar k : keys)
        QTest::keyClick(&s.scene().window(), k.toLatin1());
}

// Opens the panel with the mascot and waits until it has come in.
bool openPanel(ShellScene &s)
{
    return s.click("mascotButton") && ShellScene::waitFor([&] {
               // The input exists before the panel has finished opening. The full width of 390 and
               // the missing mascot show that the movement is over, so later clicks hit items at
               // their final place.
               return s.item("askPanel/chatInput") != nullptr && s.item("askPlace")->width() == 390
                      && s.item("mascot") == nullptr;
           });
}

} // namespace

TEST(AskPanel, AQuestionTypedIsAnsweredAndTheStartersGo)
{
    ShellScene s(kCatalog);
    AIServices ai;
    ai.server.on(kShared, Reply::chat("Your Mac is fine."), 1);
    ASSERT_TRUE(openPanel(s));
    EXPECT_EQ(text(s, "askPanel/subtitle"), "AI assistant");
    EXPECT_EQ(s.item("askPanel/headerFace")->property("mood").toString(), "happy");
    // Compared with the model's own list, so a change to the wording of a starter needs no change
    // here.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text(s, QString("askPanel/starter-%1").arg(i)), AskZorModel::starters().at(i));
    EXPECT_TRUE(s.item("askPanel/connection")->property("text").toString().startsWith("Using Zorvek's shared AI"));

    // Blank input leaves Send disabled; the field has the keyboard focus.
    type(s, "  ");
    EXPECT_FALSE(s.item("askPanel/sendButton")->isEnabled());
    type(s, "Is it ok?");
    // The two spaces typed earlier are still in the field, because input is kept as typed. They
    // are removed on sending: the bubble below shows "Is it ok?" without them.
    EXPECT_EQ(s.app().zor()->input(), "  Is it ok?");
    EXPECT_TRUE(s.item("askPanel/sendButton")->isEnabled());
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    EXPECT_EQ(s.app().zor()->input(), "");
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/starters") == nullptr; }));
    // Bubbles are numbered by message from 0. One message is there before anything is asked, so
    // the question is number 1 and its answer number 2.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/bubble-2") != nullptr; }));
    EXPECT_EQ(text(s, "askPanel/bubble-1/bubbleText"), "Is it ok?");
    EXPECT_EQ(text(s, "askPanel/bubble-2/bubbleText"), "Your Mac is fine.");
    EXPECT_NE(s.item("askPanel/bubble-1/userBubble"), nullptr);
    EXPECT_NE(s.item("askPanel/bubble-2/assistantBubble"), nullptr);

    // The field grows with its text up to five lines, then scrolls.
    AskZorModel &zor = *s.app().zor();
    // Fills the field with the numbers 1 to lines, one to a row, and returns the height it asks
    // for. The text is set through the model, so this also needs the field to follow the model.
    const auto heightWith = [&](int lines) {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QString::number(i);
        zor.setInput(text.join('\n'));
        return s.item("askPanel/chatInput")->implicitHeight();
    };
    const qreal one = heightWith(1);
    EXPECT_EQ(one, 50);
    EXPECT_GT(heightWith(3), one);
    // Five rows are still taller than four, and seven are as tall as five, which places the limit
    // at exactly five.
    const qreal five = heightWith(5);
    EXPECT_GT(five, heightWith(4));
    EXPECT_EQ(heightWith(7), five);
    // Emptied so that the rows of numbers are not left in the field for the rest of the test.
    zor.setInput(QString());

    // Closing keeps the conversation; reopening shows it again.
    ASSERT_TRUE(s.click("askPanel/closePanel"));
    EXPECT_FALSE(s.app().zorOpen());
    // Closing removes the panel's items altogether. The conversation can come back because the
    // model keeps it, not the panel.
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel") == nullptr && s.item("mascot") != nullptr; }));
    ASSERT_TRUE(openPanel(s));
    EXPECT_EQ(text(s, "askPanel/bubble-2/bubbleText"), "Your Mac is fine.");

    // A new chat brings the starters back.
    ASSERT_TRUE(s.click("askPanel/newChat"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/starters") != nullptr; }));
    EXPECT_EQ(s.item("askPanel/bubble-1"), nullptr);
}

TEST(AskPanel, WhileThinkingTheRowShowsReturnSendsNothingAndBothStopsStop)
{
    ShellScene s(kCatalog);
    AIServices ai;
    // Two replies that do not arrive, one for each question asked in this test, keep the model
    // thinking until it is stopped.
    ai.server.on(kShared, Reply::never(), 2);
    ASSERT_TRUE(openPanel(s));
    // A click on a starter sends it at once, without going through the input field.
    ASSERT_TRUE(s.click("askPanel/starter-2"));
    AskZorModel &zor = *s.app().zor();
    ASSERT_TRUE(zor.thinking());
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/thinkingRow") != nullptr; }));
    EXPECT_EQ(text(s, "askPanel/subtitle"), "Thinking\u2026");
    EXPECT_EQ(s.item("askPanel/headerFace")->property("mood").toString(), "thinking");
    // Stop takes the place of Send, so the two are not there together.
    EXPECT_EQ(s.item("askPanel/sendButton"), nullptr);
    EXPECT_NE(s.item("askPanel/stopButton"), nullptr);

    // The field stays editable, and Return sends nothing.
    type(s, "more");
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    EXPECT_EQ(zor.input(), "more");
    // The two messages are the opening one and the question. A third would mean that Return had
    // sent "more" in spite of the running question.
    EXPECT_EQ(zor.messages().size(), 2);

    ASSERT_TRUE(s.click("askPanel/thinkingStop"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return !zor.thinking(); }));
    EXPECT_EQ(zor.messages().last().text, "Stopped.");
    EXPECT_EQ(s.item("askPanel/thinkingRow"), nullptr);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/bubble-2") != nullptr; }));
    EXPECT_EQ(s.item("askPanel/bubble-2/bubbleFace")->property("mood").toString(), "surprised");

    // The Stop button left the keyboard focus in the field.
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    ASSERT_TRUE(zor.thinking());
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/stopButton") != nullptr; }));
    ASSERT_TRUE(s.click("askPanel/stopButton"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return !zor.thinking(); }));
    // Five messages: the opening one, the starter, "Stopped.", "more" and its own "Stopped.".
    EXPECT_EQ(zor.messages().size(), 5);
}

// What the model writes is drawn as typed: no markup is read and nothing is
// loaded from an address inside it.
TEST(AskPanel, AnAnswerIsPlainTextAndLoadsNothing)
{
    ShellScene s(kCatalog);
    AIServices ai;
    // The picture lies on the double itself, so an attempt to load it would appear among the
    // requests that are checked at the end.
    const QString picture = ai.server.url() + "/picture.png";
    const QString reply = "<img src=\"" + picture + "\"> <b>bold</b> [link](" + picture + ") `code`";
    ai.server.on(kShared, Reply::chat(reply));
    ai.server.on("/picture.png", Reply::raw(200, "not a picture", "image/png"), -1);
    ASSERT_TRUE(openPanel(s));
    type(s, "<i>hi</i>");
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/bubble-2") != nullptr; }));
    // A load would start some time after the bubble appears, so the test gives it a moment.
    // Without the wait the empty request list would prove little.
    QTest::qWait(300);
    EXPECT_EQ(text(s, "askPanel/bubble-1/bubbleText"), "<i>hi</i>");
    // The whole reply must come back character for character, with tags, link and backquotes,
    // which shows that nothing was converted on its way to the bubble.
    QQuickItem *answer = s.item("askPanel/bubble-2/bubbleText");
    EXPECT_EQ(answer->property("text").toString(), reply);
    EXPECT_EQ(answer->property("textFormat").toInt(), 0); // plain text
    EXPECT_TRUE(ai.server.requests("/picture.png").isEmpty());
}

TEST(AskPanel, ASuggestionButtonAppliesItsTweak)
{
    ShellScene s(kCatalog);
    AIServices ai;
    // One question takes two replies: first the model calls the tool that suggests the tweak, then
    // it writes the text. They are given out in the order they are added here, and the suggestion
    // ends up in the bubble with the text.
    ai.server.on(kShared, Reply::toolCalls({toolCall("c1", "suggest_tweaks",
                                                 {{"tweak_ids", QJsonArray{"dock"}}, {"reason", "More room."}})}));
    ai.server.on(kShared, Reply::chat("Hide the Dock for more room."));
    ASSERT_TRUE(openPanel(s));
    type(s, "More room?");
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/bubble-2/suggestion-0") != nullptr; }));
    EXPECT_EQ(text(s, "askPanel/bubble-2/suggestion-0/label"), "Hide the Dock");
    EXPECT_EQ(text(s, "askPanel/bubble-2/suggestion-0/detail"), "More room.");
    EXPECT_EQ(text(s, "askPanel/bubble-2/suggestion-0/primary"), "Apply");
    EXPECT_EQ(text(s, "askPanel/bubble-2/suggestion-0/secondary"), "Show");
    ASSERT_TRUE(s.click("askPanel/bubble-2/suggestion-0/primary"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return text(s, "askPanel/bubble-2/suggestion-0/state") == "Applied"; }));
    // Once the tweak is applied its Apply button is gone, so it can't be pressed again. Show stays
    // and is used below.
    EXPECT_EQ(s.item("askPanel/bubble-2/suggestion-0/primary"), nullptr);
    // The label can change before the store has finished its refresh, so the test settles before
    // reading the item.
    s.world.settle();
    EXPECT_TRUE(s.world.item("dock").applied);
    EXPECT_EQ(s.world.mac.defaultsRead("com.apple.dock", "autohide"), "1");

    // Show leads to the page of the tweak's category and puts its name into the search, which
    // narrows the page down to it.
    ASSERT_TRUE(s.click("askPanel/bubble-2/suggestion-0/secondary"));
    EXPECT_EQ(s.app().page(), Page::tweaksPage("Interface"));
    EXPECT_EQ(s.app().search(), "Hide the Dock");
}

TEST(AskPanel, TheGearShowsTheSettingsAndBringsTheConversationBack)
{
    ShellScene s(kCatalog);
    AIServices ai;
    Reply checked = Reply::models({"gemini-2.5-flash"});
    // The half second keeps the check running long enough to look at the spinner and the disabled
    // button, and to press Return again meanwhile.
    checked.delayMs = 500;
    ai.server.on(QUrl(AISettings::route(AISettings::find("gemini")->modelsURL, "gemini")).path(), checked);
    ai.server.on(kShared, Reply::chat("Hello."));
    ASSERT_TRUE(openPanel(s));
    AskZorModel &zor = *s.app().zor();
    // Sent through the model, as typing is covered elsewhere. What counts here is a conversation
    // that can be shown again at the end.
    zor.send("Hi");
    ASSERT_TRUE(ShellScene::waitFor([&] { return !zor.thinking(); }));

    ASSERT_TRUE(s.click("askPanel/settingsButton"));
    EXPECT_TRUE(zor.showSettings());
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/zorSettings") != nullptr; }));
    EXPECT_TRUE(s.item("askPanel/settingsButton")->property("active").toBool());
    EXPECT_NE(s.item("askPanel/connection"), nullptr);
    // The settings take the place of the chat, while the connection line stays. The list of saved
    // keys and the status line do not exist until there is something to show in them.
    EXPECT_EQ(s.item("askPanel/chatList"), nullptr);
    EXPECT_EQ(s.item("askPanel/savedKeys"), nullptr);
    EXPECT_EQ(s.item("askPanel/keyStatus"), nullptr);
    // Nothing has been typed and nothing is remembered yet, so both buttons have no work to do.
    EXPECT_FALSE(s.item("askPanel/saveKey")->isEnabled());
    EXPECT_FALSE(s.item("askPanel/clearMemory")->isEnabled());
    EXPECT_EQ(s.item("askPanel/keyField")->property("placeholderText").toString(), "Paste your Google Gemini key");

    // Return in the key field checks the key once, however often it is pressed.
    ASSERT_TRUE(s.click("askPanel/keyField"));
    type(s, "AIzaSyA1234567890abcdefgh");
    EXPECT_TRUE(s.item("askPanel/saveKey")->isEnabled());
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    EXPECT_TRUE(zor.settings()->checkingKey());
    EXPECT_FALSE(s.item("askPanel/saveKey")->isEnabled());
    EXPECT_NE(s.item("askPanel/keySpinner"), nullptr);
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    EXPECT_EQ(text(s, "askPanel/keyStatus"), "Checking the key with Google Gemini\u2026");
    ASSERT_TRUE(ShellScene::waitFor([&] { return !zor.settings()->checkingKey(); }));
    EXPECT_EQ(ai.server.requests().size(), 2); // the question and one check
    EXPECT_EQ(text(s, "askPanel/keyStatus"), "Key saved and checked: Google Gemini works.");
    // The saved key is the first one, so it is marked as the one asked first and offers no button
    // to make it so. The connection line changes with it, and the field is emptied so that the key
    // does not stay on screen.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/savedKeys") != nullptr; }));
    EXPECT_NE(s.item("askPanel/savedKey-gemini/askedFirst"), nullptr);
    EXPECT_EQ(s.item("askPanel/savedKey-gemini/askFirst"), nullptr);
    EXPECT_EQ(text(s, "askPanel/connection"), "Using Google Gemini, then Zorvek's shared AI if one is busy.");
    EXPECT_EQ(s.item("askPanel/keyField")->property("text").toString(), "");

    // Another provider picked from the menu names itself in the key field at once.
    ASSERT_TRUE(s.click("askPanel/providerMenu"));
    // The open menu is reached through the button's popup property, and its rows through the list
    // inside it, not by a path like the other items.
    auto *popup = s.item("askPanel/providerMenu")->property("popup").value<QObject *>();
    ASSERT_NE(popup, nullptr);
    QQuickItem *groq = nullptr;
    // The row may not exist in the first moments, so itemAtIndex is asked again on each try. The
    // menu must also be fully open, or the click could miss a row that is still moving. Index 1 is
    // the second provider, Groq.
    ASSERT_TRUE(ShellScene::waitFor([&] {
        auto *rows = popup->property("contentItem").value<QQuickItem *>(); // the menu's list
        if (rows)
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, groq), Q_ARG(int, 1));
        return popup->property("opened").toBool() && groq;
    }));
    // The middle of the row is converted to window coordinates, because that is where the
    // simulated mouse clicks.
    QTest::mouseClick(&s.scene().window(), Qt::LeftButton, {},
                      groq->mapToScene(QPointF(groq->width() / 2, groq->height() / 2)).toPoint());
    EXPECT_EQ(zor.settings()->providerID(), "groq");
    EXPECT_EQ(s.item("askPanel/keyField")->property("placeholderText").toString(), "Paste your Groq key");

    // The same button leads back. The chat's items are made anew, and the answer in them comes
    // from the model, which kept it while the settings were shown.
    ASSERT_TRUE(s.click("askPanel/settingsButton"));
    EXPECT_FALSE(zor.showSettings());
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/bubble-2") != nullptr; }));
    EXPECT_EQ(text(s, "askPanel/bubble-2/bubbleText"), "Hello.");
}
