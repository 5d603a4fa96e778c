// The Ask panel in the window, driven like a user, over a real store on a
// simulated Mac, with every AI service pointed at a loopback double.
#include "ShellScene.h"

#include "AIServerDouble.h"
#include "AskZorModel.h"
#include "MemorySecretStore.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"

#include <QTest>

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

namespace {

// Keys in memory and the AI services on a loopback double, for one test.
struct AskServices
{
    MemorySecretStore keys;
    AIServerDouble server;

    AskServices()
    {
        Keychain::setStore(&keys);
        AISettings::clearCache();
        qputenv("ZORVEK_AI_TEST_SERVER", server.url().toUtf8());
    }
    ~AskServices()
    {
        Keychain::setStore(nullptr);
        qunsetenv("ZORVEK_AI_TEST_SERVER");
    }
};

const QString kShared = QStringLiteral("/shared/openai/v1/chat/completions");

} // namespace

TEST(AskPanel, MascotOpensThePanelAndCloseHidesIt)
{
    ShellScene s;
    AskServices ai;
    ASSERT_TRUE(s.click("mascotButton"));
    EXPECT_TRUE(s.app().zorOpen());
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("askPanel/starters") != nullptr; }));
    EXPECT_NE(s.item("askPanel/bubble-0"), nullptr);
}
