// The Ask panel's key operations on the desktop session's real secret store: a
// keyring daemon on a private D-Bus session, and no session at all.
#include "StoreWorld.h"

#include "AIServerDouble.h"
#include "AskZorModel.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"

#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

using Reply = AIServerDouble::Reply;

namespace {

const QString kService = QStringLiteral("zorvek-ask-keychain-test");

QString lookedUp(const QString &account)
{
    QProcess p;
    p.start("secret-tool", {"lookup", "server", kService, "user", account});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The store on a simulated Mac, the Groq key check answered by the double.
struct KeyWorld
{
    KeyWorld()
    {
        qputenv("ZORVEK_TEST_KEYCHAIN", kService.toUtf8());
        Keychain::setStore(nullptr);
        AISettings::clearCache();
        qputenv("ZORVEK_AI_TEST_SERVER", server.url().toUtf8());
        server.on(QUrl(AISettings::route(AISettings::find("groq")->modelsURL, "groq")).path(),
                  Reply::models({"openai/gpt-oss-120b"}), -1);
    }
    ~KeyWorld() { qunsetenv("ZORVEK_AI_TEST_SERVER"); }

    ZorSettingsModel &settings()
    {
        ZorSettingsModel &z = *world.store().zor()->settings();
        z.setProviderID("groq");
        return z;
    }
    bool checked() { return StoreWorld::waitFor([&] { return !world.store().zor()->settings()->checkingKey(); }); }

    StoreWorld world;
    AIServerDouble server;
};

const QString kKey = QStringLiteral("gsk_0123456789abcdefghij");

} // namespace

// Runs inside a private D-Bus session with an unlocked keyring daemon.
TEST(AskKeysRealStore, ACheckedKeyIsSavedAndRemoved)
{
    KeyWorld w;
    ZorSettingsModel &zor = w.settings();
    zor.setKeyInput(kKey);
    zor.saveKey();
    ASSERT_TRUE(w.checked());
    EXPECT_EQ(zor.keyStatus(), "Key saved and checked: Groq works.");
    EXPECT_EQ(lookedUp("groq"), kKey);
    EXPECT_EQ(AISettings::setting("ai.primary"), "groq");
    EXPECT_EQ(zor.revision(), 1);

    zor.removeKey("groq");
    EXPECT_EQ(zor.keyStatus(), "Your Groq key was removed.");
    EXPECT_EQ(lookedUp("groq"), "");
}

// Runs with no session bus: no key can be saved, and nothing says it was.
TEST(AskKeysNoSession, NothingIsReportedSavedOrChanged)
{
    KeyWorld w;
    ZorSettingsModel &zor = w.settings();
    zor.setKeyInput(kKey);
    zor.saveKey();
    ASSERT_TRUE(w.checked());
    EXPECT_EQ(zor.keyStatus(), "Couldn't save your Groq key: the Keychain did not take it. Nothing was changed.");
    EXPECT_EQ(zor.keyInput(), kKey);
    EXPECT_EQ(AISettings::setting("ai.primary"), std::nullopt);
    EXPECT_TRUE(zor.savedKeys().isEmpty());
    EXPECT_EQ(zor.revision(), 0);
}
