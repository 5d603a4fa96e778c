// The Ask panel rendered under Xvfb on the default simulated Mac, in its
// states, into ZORVEK_SHELL_OUT; a few pixels are checked, the pictures are for the eye.
#include "ShellScene.h"
#include "Theme.h"
#include "ZorFont.h"

#include "AIServices.h"
#include "AskZorModel.h"

#include "Assistant/ZorMemory.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

namespace {

// No key is stored until the settings part, so both scripted questions are answered on this path.
const QString kShared = AIServices::sharedPath();

// Returns the picture even when no output folder is set, so the pixel checks run either way.
QImage take(ShellScene &s, const QString &name)
{
    // qWait keeps the event loop turning, which a plain sleep would not, so bindings and frames
    // are done before the grab.
    QTest::qWait(700);
    const QImage image = s.scene().window().grabWindow().convertToFormat(QImage::Format_RGB32);
    const QString out = qEnvironmentVariable("ZORVEK_SHELL_OUT");
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        image.save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

// fx and fy are fractions of the item's size: for an item 200 by 50 at scene (100, 300), 0.5 and
// 0.08 read the pixel (200, 304). Scene units are taken as image pixels, which holds at a scale of
// 1. A missing item gives 0, whose green and red are equal, so the tint check below fails.
QRgb pixel(ShellScene &s, const QImage &image, const QString &path, qreal fx, qreal fy)
{
    QQuickItem *i = s.item(path);
    if (!i)
        return 0;
    return image.pixel(i->mapToScene(QPointF(i->width() * fx, i->height() * fy)).toPoint());
}

} // namespace

TEST(AskRender, TheConversationAndTheSettings)
{
    ShellScene s(QByteArray(), false, [](SimMac &mac) {
        // A fatal assertion leaves just this lambda: the test is marked failed but its body still
        // runs.
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "off"}).status, 0);
    });
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run, as the window runs";
    ZorFont::registerFrom(QStringLiteral(ZORVEK_SOURCE_DIR "/Resources/Fonts"));
    AIServices ai;
    MemorySecretStore &keys = ai.keys;
    AIServerDouble &server = ai.server;

    // Replies on one path are used up in order: the tool calls, then the text that closes the
    // first answer, then the error.
    server.on(kShared, Reply::toolCalls({toolCall("c1", "suggest_tweaks",
                                              {{"tweak_ids", QJsonArray{"mouse-acceleration-off", "metal-hud"}},
                                               {"reason", "Steadier aim and a frame-rate overlay."}}),
                                         toolCall("c2", "suggest_action", {{"action", "check_health"}}),
                                         toolCall("c3", "open_page", {{"page", "Input"}, {"label", "Open Input tweaks"}})}));
    server.on(kShared, Reply::chat("For shooters, turn off mouse acceleration so the pointer moves as far as the "
                                   "mouse does. The Metal HUD shows frame times over the game.\n\n"
                                   "**Bold** and <b>tags</b> stay as typed."));
    server.on(kShared, Reply::error(500, "down")); // the second question fails
    s.app().setZorOpen(true);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/chatInput") != nullptr; }));
    take(s, "ask-empty");

    AskZorModel &zor = *s.app().zor();
    zor.send("How do I aim better in shooters?");
    ASSERT_TRUE(ShellScene::waitFor([&] { return !zor.thinking(); }));
    // Bubble 0 is the greeting, 1 the question and 2 the answer. Two tweaks, an action and a page
    // make suggestions 0 to 3, so the last one shows that the whole list is built.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/bubble-2/suggestion-3") != nullptr; }));
    ASSERT_TRUE(s.click("askPanel/bubble-2/suggestion-0/primary"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return zor.messages().at(2).suggestions.at(0).state == "Applied"; }));
    zor.send("And my fans?");
    ASSERT_TRUE(ShellScene::waitFor([&] { return !zor.thinking(); }));
    const QImage chat = take(s, "ask-chat");
    EXPECT_TRUE(zor.messages().last().isError);
    // The user's bubble is tinted with the accent; the failure's text is drawn in the danger colour.
    const QColor accent = Theme::role(Palette::accent);
    // Close to the top edge the sample meets the bubble's fill and not its words.
    const QRgb user = pixel(s, chat, "askPanel/bubble-1/userBubble", 0.5, 0.08);
    // A neutral grey has equal green and red and fails here; the full accent fails the next check.
    EXPECT_GT(qGreen(user), qRed(user) + 10) << QColor(user).name().toStdString();
    EXPECT_LT(qGreen(user), accent.green());

    // With no reply the thinking row stays up long enough for its picture.
    server.on(kShared, Reply::never());
    zor.send("What is using my CPU?");
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/thinkingRow") != nullptr; }));
    take(s, "ask-thinking");
    zor.stop();
    ASSERT_TRUE(ShellScene::waitFor([&] { return !zor.thinking(); }));

    // The settings with two saved keys, a status line and remembered facts.
    keys.put(Keychain::service(), "groq", "gsk-0123456789abcdefghij");
    keys.put(Keychain::service(), "gemini", "AIza0123456789abcdefghij");
    // The keys went straight into the store, so what was read before them must be forgotten.
    AISettings::clearCache();
    AISettings::setSetting("ai.primary", "groq");
    ASSERT_TRUE(ZorMemory::save({"plays CS2 through CrossOver", "uses a 144 Hz external display"}));
    zor.settings()->askFirst("groq");
    zor.setShowSettings(true);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/savedKey-gemini/askFirst") != nullptr; }));
    take(s, "ask-settings");
}
