/*
 * Checks how AISettings stores provider keys, remembers them, orders the providers and routes
 * their requests. The usual path is to build an AssistantWorld, call the static AISettings
 * functions, then compare what they report with the raw items in world.keys, so that the cache and
 * the keychain are checked apart. Tables whose rows store keys or settings build a new world per
 * row, because their expected values assume an empty start. Two tests also steer AISettings
 * through environment variables, which belong to the whole process and are unset again at the end.
 */
#include "AssistantWorld.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The service name items are expected under while ZORVEK_TEST_KEYCHAIN is unset. Tests that look
// into world.keys directly depend on this exact string.
const QString kService = QStringLiteral("dev.zorvek.mac.ai-keys");

// Keeps the order of the providers, so comparing the result checks their ranking as well as which
// ones are present.
QStringList ids(const QList<AIProvider> &providers)
{
    QStringList list;
    for (const AIProvider &p : providers)
        list.append(p.id);
    return list;
}

} // namespace

TEST(AISettings, SetKeyStoresTheTrimmedKey)
{
    AssistantWorld world;
    ASSERT_TRUE(AISettings::setKey("groq", QStringLiteral("  gsk_abc123\n")));
    EXPECT_EQ(world.keys.item(kService, "groq"), QByteArray("gsk_abc123"));
    EXPECT_EQ(world.keys.label(kService, "groq"), "Zorvek AI key (groq)");
    EXPECT_EQ(AISettings::cachedKey("groq"), QStringLiteral("gsk_abc123"));
}

TEST(AISettings, RemovingAKeyForgetsItsModelAndPrimary)
{
    struct Case
    {
        const char *name;
        // Having no value asks for removal. A string of blanks trims to nothing and has to end the
        // same way, not as a stored empty key.
        std::optional<QString> key;
        QString primary;
        // The primary is cleared only if it names the removed provider: with "groq" as primary,
        // removing mistral leaves it alone.
        bool primaryKept;
    };
    const Case cases[] = {
        {"absent key, primary names it", std::nullopt, "mistral", false},
        {"blank key, primary names it", QStringLiteral(" \t\n"), "mistral", false},
        {"absent key, primary names another", std::nullopt, "groq", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssistantWorld world;
        world.storeKey("mistral", "mk-1");
        world.storeKey("groq", "gk-1");
        AISettings::setSetting("ai.primary", c.primary);
        AISettings::setSetting("ai.model.mistral", "mistral-small-latest");
        // Loads the key into the cache before the removal. Without this read, the later check on
        // cachedKey would pass even if setKey left a stale copy behind.
        ASSERT_EQ(AISettings::cachedKey("mistral"), QStringLiteral("mk-1"));

        ASSERT_TRUE(AISettings::setKey("mistral", c.key));
        EXPECT_FALSE(world.keys.item(kService, "mistral"));
        EXPECT_FALSE(AISettings::cachedKey("mistral"));
        EXPECT_FALSE(AISettings::setting("ai.model.mistral"));
        EXPECT_EQ(AISettings::setting("ai.primary").has_value(), c.primaryKept);
        EXPECT_EQ(ids(AISettings::withKeys()), QStringList{"groq"});
    }
}

TEST(AISettings, SavingAKeyKeepsModelAndPrimary)
{
    AssistantWorld world;
    AISettings::setSetting("ai.primary", "gemini");
    AISettings::setSetting("ai.model.gemini", "gemini-2.0-flash");
    // No gemini key exists before this call, so a first save must also respect a model and primary
    // chosen earlier.
    ASSERT_TRUE(AISettings::setKey("gemini", QStringLiteral("new-key")));
    EXPECT_EQ(AISettings::setting("ai.primary"), QStringLiteral("gemini"));
    EXPECT_EQ(AISettings::setting("ai.model.gemini"), QStringLiteral("gemini-2.0-flash"));
}

TEST(AISettings, AFailedKeychainWriteIsAFailureAndChangesNothing)
{
    AssistantWorld world;
    world.storeKey("gemini", "old-key");
    AISettings::setSetting("ai.primary", "gemini");
    AISettings::setSetting("ai.model.gemini", "gemini-2.0-flash");
    // Fills the cache while the keychain still works, so the checks below can tell a kept key from
    // one that was never read.
    ASSERT_EQ(AISettings::cachedKey("gemini"), QStringLiteral("old-key"));
    world.keys.setFailing(true);

    EXPECT_FALSE(AISettings::setKey("gemini", QStringLiteral("new-key")));
    EXPECT_EQ(AISettings::cachedKey("gemini"), QStringLiteral("old-key"));
    EXPECT_EQ(world.keys.item(kService, "gemini"), QByteArray("old-key"));

    // A successful removal would clear the model and primary, so a refused one must leave both in
    // place, along with the cached key.
    EXPECT_FALSE(AISettings::setKey("gemini", std::nullopt));
    EXPECT_EQ(AISettings::cachedKey("gemini"), QStringLiteral("old-key"));
    EXPECT_EQ(AISettings::setting("ai.primary"), QStringLiteral("gemini"));
    EXPECT_EQ(AISettings::setting("ai.model.gemini"), QStringLiteral("gemini-2.0-flash"));
}

TEST(AISettings, WithKeysPutsThePrimaryFirst)
{
    struct Case
    {
        QStringList keyed;
        std::optional<QString> primary;
        QStringList expected;
    };
    // In the first row the primary, mistral, moves ahead of gemini. In the second the primary has
    // no key, so it is not added. The third stores mistral, openrouter, groq and gets groq,
    // openrouter, mistral back: the order of saving does not count.
    const Case cases[] = {
        {{"gemini", "mistral"}, QStringLiteral("mistral"), {"mistral", "gemini"}},
        {{"groq", "cerebras"}, QStringLiteral("gemini"), {"groq", "cerebras"}},
        {{"mistral", "openrouter", "groq"}, std::nullopt, {"groq", "openrouter", "mistral"}},
        {{}, QStringLiteral("groq"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyed.join(",").toStdString());
        AssistantWorld world;
        for (const QString &id : c.keyed)
            world.storeKey(id, "key-" + id);
        if (c.primary)
            AISettings::setSetting("ai.primary", *c.primary);
        EXPECT_EQ(ids(AISettings::withKeys()), c.expected);
    }
}

TEST(AISettings, KeysAreReadOnceAndSavedKeysAreUsedAtOnce)
{
    AssistantWorld world;
    world.storeKey("cerebras", "first");
    EXPECT_EQ(AISettings::cachedKey("cerebras"), QStringLiteral("first"));
    EXPECT_FALSE(AISettings::cachedKey("groq"));
    // Taken after one hit and one miss. The equal count below shows that neither lookup goes back
    // to the keychain.
    const int reads = world.keys.reads();

    // Another program removes the key: this run keeps using it.
    world.keys.erase(kService, "cerebras");
    // The earlier miss for groq is remembered too, so a key that arrives behind the back of
    // AISettings stays unseen.
    world.storeKey("groq", "late");
    EXPECT_EQ(AISettings::cachedKey("cerebras"), QStringLiteral("first"));
    EXPECT_FALSE(AISettings::cachedKey("groq"));
    EXPECT_EQ(world.keys.reads(), reads);

    // Saving through setKey replaces the remembered miss, so no restart is needed.
    ASSERT_TRUE(AISettings::setKey("groq", QStringLiteral("saved")));
    EXPECT_EQ(AISettings::cachedKey("groq"), QStringLiteral("saved"));
}

TEST(AISettings, AKeyThatIsNotUtf8CountsAsNone)
{
    AssistantWorld world;
    // The bytes 0xff and 0xfe never occur in UTF-8. The length of 5 covers "sk-" and those two
    // bytes.
    world.keys.put(kService, "openrouter", QByteArray("sk-\xff\xfe", 5));
    EXPECT_FALSE(AISettings::cachedKey("openrouter"));
    EXPECT_TRUE(AISettings::withKeys().isEmpty());
}

TEST(AISettings, TestKeychainServiceIsTheOnlyOneUsed)
{
    // With the variable set, an item under kService must be invisible to reads, and a save must
    // land under the other name alone.
    qputenv("ZORVEK_TEST_KEYCHAIN", "zorvek-tests");
    AssistantWorld world;
    world.keys.put(kService, "groq", "from-the-real-service");
    EXPECT_FALSE(AISettings::cachedKey("groq"));
    ASSERT_TRUE(AISettings::setKey("mistral", QStringLiteral("mk")));
    EXPECT_EQ(world.keys.item("zorvek-tests", "mistral"), QByteArray("mk"));
    EXPECT_FALSE(world.keys.item(kService, "mistral"));
    qunsetenv("ZORVEK_TEST_KEYCHAIN");
}

TEST(AISettings, DeviceIdIsKeptOnlyWhenWellFormed)
{
    // The form of a newly made id, which is lowercase only. A stored id may use either case.
    const QRegularExpression fresh("^[0-9a-f]{32}$");
    struct Case
    {
        const char *stored;
        bool kept;
    };
    // A kept id has exactly 32 hex digits. The refused rows have hyphens, 31 digits, 33 digits, a
    // "g" among 32 characters, and no value at all.
    const Case cases[] = {
        {"0123456789ABCDEF0123456789ABCDEF", true},
        {"0123456789abcdef0123456789abcdef", true},
        {"01234567-89ab-cdef-0123-456789abcdef", false},
        {"0123456789abcdef0123456789abcde", false},
        {"0123456789abcdef0123456789abcdef0", false},
        {"0123456789abcdef0123456789abcdeg", false},
        {nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        AssistantWorld world;
        if (c.stored)
            AISettings::setSetting("ai.device", c.stored);
        const QString id = AISettings::deviceID();
        if (c.kept) {
            // The stored text comes back as it was, so uppercase digits are not folded to
            // lowercase.
            EXPECT_EQ(id, c.stored);
        } else {
            EXPECT_TRUE(fresh.match(id).hasMatch()) << id.toStdString();
            // The replacement is written back, otherwise the next call would make yet another id.
            EXPECT_EQ(AISettings::setting("ai.device"), id);
        }
        EXPECT_EQ(AISettings::deviceID(), id);
    }
}

TEST(AISettings, FindMatchesTheIdExactly)
{
    EXPECT_FALSE(AISettings::find("Groq"));
    ASSERT_TRUE(AISettings::find("groq"));
    EXPECT_EQ(AISettings::find("groq")->name, "Groq");
    EXPECT_EQ(AISettings::find("groq")->preferred, AISettings::groqModels());
}

TEST(AISettings, OnlyALoopbackServerOverridesTheProviders)
{
    const QString address = AISettings::find("gemini")->chatURL;
    struct Case
    {
        const char *server;
        QString expected;
    };
    // For a loopback server the scheme, host and port are replaced, the provider id becomes the
    // first path segment and the provider's own path follows. Another host, another scheme or no
    // variable leaves the address unchanged.
    const Case cases[] = {
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/gemini/v1beta/openai/chat/completions"},
        {"http://localhost:8123", "http://localhost:8123/gemini/v1beta/openai/chat/completions"},
        {"http://api.example.com:8123", address},
        {"ftp://127.0.0.1:8123", address},
        {nullptr, address},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.server ? c.server : "unset");
        if (c.server)
            qputenv("ZORVEK_AI_TEST_SERVER", c.server);
        else
            qunsetenv("ZORVEK_AI_TEST_SERVER");
        // The rows change the variable within one process, so route has to notice its current
        // value on each call.
        EXPECT_EQ(AISettings::route(address, "gemini"), c.expected);
    }
    qunsetenv("ZORVEK_AI_TEST_SERVER");
}
