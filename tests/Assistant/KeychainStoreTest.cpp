/*
 * Drives Keychain and AISettings against the desktop's real secret service instead of a double in
 * memory. Items are filed under the service name held in ZORVEK_TEST_KEYCHAIN, so each test sets
 * that variable before its first Keychain call. The RealStore tests need a session bus with an
 * unlocked keyring and delete the keys they stored, while NoSession needs that bus to be absent,
 * so the two suites have to run in different environments.
 */
#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"
#include "Platform/QtKeychainStore.h"
#include "support/SimMac.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// What the desktop session's secret-tool finds for an item QtKeychain wrote.
QString lookedUp(const QString &service, const QString &account)
{
    // Goes round Keychain, so a match shows that another program can find the item by its "server"
    // and "user" attributes. An item that is not found prints nothing, which gives an empty
    // string.
    QProcess p;
    p.start("secret-tool", {"lookup", "server", service, "user", account});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Runs inside a private D-Bus session with an unlocked keyring daemon.
TEST(RealStore, KeysMakeTheRoundTrip)
{
    qputenv("ZORVEK_TEST_KEYCHAIN", "zorvek-keychain-test");
    ASSERT_EQ(Keychain::service(), "zorvek-keychain-test");
    EXPECT_FALSE(Keychain::get("groq"));

    ASSERT_TRUE(Keychain::set("groq", QStringLiteral("gsk_first-é")));
    EXPECT_EQ(Keychain::get("groq"), QStringLiteral("gsk_first-é"));
    EXPECT_EQ(lookedUp("zorvek-keychain-test", "groq"), QStringLiteral("gsk_first-é"));
    ASSERT_TRUE(Keychain::set("groq", QStringLiteral("gsk_second")));
    EXPECT_EQ(Keychain::get("groq"), QStringLiteral("gsk_second"));
    EXPECT_FALSE(Keychain::get("mistral"));

    ASSERT_TRUE(Keychain::set("groq", std::nullopt));
    EXPECT_FALSE(Keychain::get("groq"));
    // The key is already gone here, and storing an empty one must still count as success.
    EXPECT_TRUE(Keychain::set("groq", QString()));
}

TEST(RealStore, SettingsSaveAndReadKeysThroughIt)
{
    qputenv("ZORVEK_TEST_KEYCHAIN", "zorvek-keychain-test");
    SimMac mac;
    ASSERT_TRUE(AISettings::setKey("mistral", QStringLiteral(" mk-123 \n")));
    // Without this the read below could be answered from memory and would say nothing about the
    // store.
    AISettings::clearCache();
    EXPECT_EQ(AISettings::cachedKey("mistral"), QStringLiteral("mk-123"));
    ASSERT_EQ(AISettings::withKeys().size(), 1);
    EXPECT_EQ(AISettings::withKeys().first().id, "mistral");
    ASSERT_TRUE(AISettings::setKey("mistral", std::nullopt));
    AISettings::clearCache();
    EXPECT_FALSE(AISettings::cachedKey("mistral"));
}

// Runs with no session bus: nothing answers, and nothing pretends it did.
TEST(NoSession, WritesFailAndReadsFindNothing)
{
    qputenv("ZORVEK_TEST_KEYCHAIN", "zorvek-keychain-test");
    SimMac mac;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Keychain::set("groq", QStringLiteral("gsk_1")));
    EXPECT_FALSE(Keychain::get("groq"));
    EXPECT_FALSE(AISettings::setKey("groq", QStringLiteral("gsk_1")));
    EXPECT_FALSE(AISettings::cachedKey("groq"));
    // All four calls share this limit, so a missing bus has to show up as a failure and not as a
    // hang.
    EXPECT_LT(clock.elapsed(), 20000);
}
