/*
 * Checks how catalog text becomes tweaks, and what is reported when it cannot. The tests work at
 * two levels: Catalog::decode alone, which checks structure and key types, and a whole engine over
 * a SimMac, which also builds the actions and so rejects values that decode lets through. Failures
 * arrive as exceptions, and the helpers turn them into text so that tables of bad input can be
 * compared with expected messages. The catalogs mix strict JSON with the looser syntax the decoder
 * accepts: bare keys, single quotes, comments, trailing commas, Infinity and NaN.
 */
#include "support/SimMac.h"
#include "support/TweakFixtures.h"
#include "System/ZorError.h"
#include "Tweaks/Catalog.h"
#include "Tweaks/CatalogError.h"
#include "Tweaks/DefaultsAction.h"
#include "Tweaks/TweakEngine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Strict JSON on purpose: it serves as the reference for the commented catalog and as the valid
// neighbour of each entry that cannot be built.
const char *kEntry = R"({"id": "dock-autohide", "name": "Hide the Dock", "description": "d", "category": "Interface",
  "actions": [{"type": "defaults", "domain": "com.apple.dock", "key": "autohide", "value": true}]})";

// Adds just the outer brackets, so a caller passing several entries has to put the commas between
// them itself.
QByteArray catalogOf(const QByteArray &entries)
{
    return "[" + entries + "]";
}

// Gives an empty text when decoding succeeds, which no expected message matches. An exception
// other than CatalogError is not caught here and fails the test that called.
QString decodeError(const QByteArray &doc)
{
    try {
        Catalog::decode(doc);
    } catch (const CatalogError &e) {
        return e.description();
    }
    return {};
}

// The message an engine over `doc` fails with, whatever kind of error it is.
QString loadError(const SimMac &mac, const QByteArray &doc)
{
    try {
        // The engine is dropped at once, as just the exception from building it matters.
        TweakFixtures::engine(mac, doc);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

TEST(Catalog, DecodesEveryKeyAndEncodesBack)
{
    // Besides the known keys, the entry holds an unknown one ("ignored") and an action holds
    // another ("extra"), neither of which may stop the decoding.
    const QByteArray doc = R"([{
        id: 'full', name: 'Full', description: 'All keys', category: 'Gaming', risk: 'high',
        recommended: true, logout: true, reboot: false, persistent: false, requires: ['laptop', 'pmset:sleep'],
        why: 'because', caution: 'careful', confirm: 'Sure?', ignored: [1, 2],
        actions: [
          {type: 'defaults', domain: '/Library/Preferences/x', key: 'k', valueType: 'float', value: 0.5,
           revertValue: 'old', absentMeans: false},
          {type: 'pmset', setting: 'sleep', value: 0, scope: '-c', revertValue: 1},
          {type: 'sysctl', name: 'kern.maxfiles', value: 524288},
          {type: 'shell', apply: 'a', undo: 'u', check: 'c', admin: true},
          {type: 'restart', process: 'Dock', extra: 'no effect'},
        ],
    }])";
    const QList<TweakDefinition> defs = Catalog::decode(doc);
    ASSERT_EQ(defs.size(), 1);
    const TweakDefinition &t = defs[0];
    EXPECT_EQ(t.id, "full");
    EXPECT_EQ(t.riskLevel(), Risk::high);
    EXPECT_EQ(t.requires_, QStringList({"laptop", "pmset:sleep"}));
    EXPECT_EQ(t.persistent, false);
    ASSERT_EQ(t.actions.size(), 5);
    EXPECT_EQ(t.actions[0].value, JSONValue(0.5));
    // An explicit false must survive as a value of its own and not be mistaken for a key that was
    // left out.
    EXPECT_EQ(t.actions[0].absentMeans, JSONValue(false));
    EXPECT_EQ(t.actions[1].scope, "-c");
    EXPECT_EQ(t.actions[3].admin, true);

    // toJson() gives a single tweak, so it is wrapped in an array to form a catalog again.
    // QJsonDocument writes strict JSON, so the second decode reads a different spelling of the
    // same data.
    const QByteArray encoded = QJsonDocument(QJsonArray{t.toJson()}).toJson();
    EXPECT_FALSE(encoded.contains("ignored"));
    // Comparing whole definitions also covers fields that have no check of their own above, such
    // as the caution and confirm texts.
    EXPECT_EQ(Catalog::decode(encoded), defs);
}

TEST(Catalog, EdgeCasesOfTheFormat)
{
    EXPECT_TRUE(Catalog::decode("[]").isEmpty());

    // `extra` is pasted in front of the actions key, so it must be empty or end with a comma.
    // `value` is pasted as raw catalog text: 1 gives a number and '1' a text. The lambda returns
    // the tweak by value, so it outlives the temporary list it is taken from.
    const auto one = [](const QByteArray &extra, const QByteArray &value = "true") {
        return Catalog::decode("[{id: 'x', name: 'n', description: 'd', category: 'c', " + extra
                               + " actions: [{type: 'defaults', domain: 'd', key: 'k', value: " + value + "}]}]")[0];
    };
    EXPECT_EQ(one("").riskLevel(), Risk::low);
    // Risk names are case-sensitive, and an unknown or empty one counts as low instead of failing
    // the load.
    EXPECT_EQ(one("risk: 'High',").riskLevel(), Risk::low);
    EXPECT_EQ(one("risk: '',").riskLevel(), Risk::low);
    EXPECT_EQ(one("risk: 'medium',").riskLevel(), Risk::medium);
    // For an optional key, null means the same as leaving the key out.
    EXPECT_EQ(one("risk: null, why: null,").risk, std::nullopt);
    EXPECT_EQ(one("", "1").actions[0].value, JSONValue(1.0));
    // The number 1 and true must stay distinct, because the kind of value decides the type a
    // defaults action writes when no valueType is given.
    EXPECT_NE(one("", "1").actions[0].value, JSONValue(true));
    EXPECT_EQ(one("", "'1'").actions[0].value, JSONValue("1"));

    // The line breaks matter: without the one after "trailing" the comment would swallow the
    // closing bracket. The comma before that comment also covers a trailing comma in the list.
    const QByteArray commented = "// the catalog\n[\n  " + QByteArray(kEntry) + ", // trailing\n]\n";
    EXPECT_EQ(Catalog::decode(commented), Catalog::decode(catalogOf(kEntry)));

    // An empty action list is valid, whereas a missing "actions" key is an error, as the failure
    // table in the next test shows.
    EXPECT_TRUE(Catalog::decode(R"([{"id": "e", "name": "n", "description": "d", "category": "c", "actions": []}])")[0]
                    .actions.isEmpty());
}

TEST(Catalog, DecodingFailuresNameWhatIsWrong)
{
    // Tweaks and actions are numbered from 1 in the messages, and the id is added once it has been
    // read: "tweak 1" becomes "tweak 1 ("x")" when a later key is wrong. A required key set to
    // null is reported as missing.
    const struct
    {
        QByteArray doc;
        // Just the start of the message. For "[1," the text ends after three characters, so the
        // error is at column 4, and the wording after the colon is left open.
        const char *message;
    } cases[] = {
        {"[1,", "Syntax error at line 1, column 4: "},
        {"{}", "The catalog must be a list of tweaks"},
        {"[1]", "tweak 1 must be an object"},
        {R"([{"name": "n", "description": "d", "category": "c", "actions": []}])", "tweak 1: the key \"id\" is missing"},
        {R"([{"id": null, "name": "n", "description": "d", "category": "c", "actions": []}])",
         "tweak 1: the key \"id\" is missing"},
        {R"([{"id": "x", "name": 5, "description": "d", "category": "c", "actions": []}])",
         "tweak 1 (\"x\"): \"name\" must be a text"},
        {R"([{"id": "x", "name": "n", "description": "d", "category": "c"}])",
         "tweak 1 (\"x\"): the key \"actions\" is missing"},
        {R"([{"id": "x", "name": "n", "description": "d", "category": "c", "recommended": "yes", "actions": []}])",
         "tweak 1 (\"x\"): \"recommended\" must be true or false"},
        {R"([{"id": "x", "name": "n", "description": "d", "category": "c", "requires": ["a", 1], "actions": []}])",
         "tweak 1 (\"x\"): \"requires\" must be a list of texts"},
        {R"([{"id": "x", "name": "n", "description": "d", "category": "c", "actions": [{"key": "k"}]}])",
         "tweak 1 (\"x\"), action 1: the key \"type\" is missing"},
        {R"([{"id": "x", "name": "n", "description": "d", "category": "c", "actions": [{"type": "defaults", "value": [1]}]}])",
         "tweak 1 (\"x\"), action 1: \"value\" must be a truth value, a number or a text"},
    };
    // The decoded message is cut to the expected length before comparing. qstrlen counts bytes,
    // which equals the number of characters here because the expected texts are plain ASCII.
    for (const auto &c : cases)
        EXPECT_EQ(decodeError(c.doc).left(qstrlen(c.message)), QString::fromUtf8(c.message)) << c.doc.constData();
}

TEST(Catalog, ActionsThatCannotBeBuiltFailTheWholeLoad)
{
    SimMac mac;
    // The valid entry comes first, so each case also shows that one bad action makes the load fail
    // even though another tweak is fine.
    const auto entry = [](const QByteArray &action) {
        return catalogOf(QByteArray(kEntry) + ", {id: 'bad', name: 'n', description: 'd', category: 'c', actions: ["
                         + action + "]}");
    };
    const struct
    {
        QByteArray action;
        const char *message;
    } cases[] = {
        {"{type: 'Frobnicate'}", "Bad tweak definition: unknown action type 'Frobnicate'"},
        {"{type: 'defaults', domain: 'd', key: 'k'}", "Bad tweak definition: defaults action needs domain, key and value"},
        {"{type: 'pmset', setting: 's', value: '1'}", "Bad tweak definition: pmset action needs setting and a numeric value"},
        {"{type: 'sysctl', value: 1}", "Bad tweak definition: sysctl action needs name and a numeric value"},
        {"{type: 'shell', apply: 'a'}", "Bad tweak definition: shell action needs apply and check"},
        {"{type: 'restart'}", "Bad tweak definition: restart action needs process"},
        {"{type: 'pmset', setting: 'sleep', value: Infinity}",
         "Bad tweak definition: the value of pmset sleep is not a finite number"},
        {"{type: 'pmset', setting: 'sleep', value: 1, revertValue: NaN}",
         "Bad tweak definition: the revert value of pmset sleep is not a finite number"},
        {"{type: 'sysctl', name: 'kern.maxfiles', value: 1e19}",
         "Bad tweak definition: the value of sysctl kern.maxfiles is outside the 64-bit integer range"},
        {"{type: 'sysctl', name: 'kern.maxfiles', value: -9.3e18}",
         "Bad tweak definition: the value of sysctl kern.maxfiles is outside the 64-bit integer range"},
        {"{type: 'defaults', domain: 'd', key: 'k', valueType: 'int', value: 9.3e18}",
         "Bad tweak definition: the value of d \u203A k is outside the 64-bit integer range"},
        {"{type: 'defaults', domain: 'd', key: 'k', value: 1e300}",
         "Bad tweak definition: the value of d \u203A k is outside the 64-bit integer range"},
        {"{type: 'defaults', domain: 'd', key: 'k', value: 1, revertValue: -Infinity}",
         "Bad tweak definition: the revert value of d \u203A k is not a finite number"},
        {"{type: 'defaults', domain: 'd', key: 'k', value: NaN}",
         "Bad tweak definition: the value of d \u203A k is not a finite number"},
        // A NUL would cut the argument short: another key would be written.
        {"{type: 'defaults', domain: 'com.apple.dock', key: 'k\\u0000evil', value: 1}",
         "Bad tweak definition: the key of a defaults action holds a NUL character"},
        {"{type: 'defaults', domain: 'com.apple\\u0000.dock', key: 'k', value: 1}",
         "Bad tweak definition: the domain of a defaults action holds a NUL character"},
        {"{type: 'defaults', domain: 'd', key: 'k', value: 'on\\u0000off'}",
         "Bad tweak definition: the value of a defaults action holds a NUL character"},
        {"{type: 'defaults', domain: 'd', key: 'k', value: 'on', revertValue: '\\u0000'}",
         "Bad tweak definition: the revertValue of a defaults action holds a NUL character"},
        {"{type: 'defaults', domain: 'd', key: 'k', valueType: 'string\\u0000', value: 'on'}",
         "Bad tweak definition: the valueType of a defaults action holds a NUL character"},
        {"{type: 'pmset', setting: 'sleep\\u0000', value: 1}",
         "Bad tweak definition: the setting of a pmset action holds a NUL character"},
        {"{type: 'pmset', setting: 'sleep', scope: '-a\\u0000', value: 1}",
         "Bad tweak definition: the scope of a pmset action holds a NUL character"},
        {"{type: 'sysctl', name: 'kern.maxfiles\\u0000x', value: 1}",
         "Bad tweak definition: the name of a sysctl action holds a NUL character"},
        {"{type: 'shell', apply: 'true\\u0000; rm -rf /', check: 'true'}",
         "Bad tweak definition: the apply of a shell action holds a NUL character"},
        {"{type: 'shell', apply: 'true', undo: '\\u0000', check: 'true'}",
         "Bad tweak definition: the undo of a shell action holds a NUL character"},
        {"{type: 'shell', apply: 'true', check: 'x\\u0000'}",
         "Bad tweak definition: the check of a shell action holds a NUL character"},
        {"{type: 'restart', process: 'Dock\\u0000'}",
         "Bad tweak definition: the process of a restart action holds a NUL character"},
    };
    // Stands for saved settings from earlier use, which a failed load must neither rewrite nor
    // remove.
    TweakFixtures::writeFile(mac.dataDir() + "/backup.json", "{\"kept\": [null]}");
    for (const auto &c : cases)
        EXPECT_EQ(loadError(mac, entry(c.action)), QString::fromUtf8(c.message)) << c.action.constData();
    EXPECT_FALSE(QFile::exists(mac.dataDir() + "/history.json"));
    QFile backup(mac.dataDir() + "/backup.json");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite with equal content but other spacing would be
    // noticed.
    EXPECT_EQ(backup.readAll(), "{\"kept\": [null]}");
}

TEST(Catalog, TypeIsMatchedWithoutRegardToCase)
{
    SimMac mac;
    const auto engine = TweakFixtures::engine(
        mac, "[{id: 'a', name: 'n', description: 'd', category: 'c', actions: ["
             "{type: 'Defaults', domain: 'com.apple.dock', key: 'autohide', value: true}]}]");
    // The raw pointer owns nothing, so `engine` has to stay alive while it is used. The cast gives
    // null if the type name led to another kind of action.
    const auto *action = dynamic_cast<const DefaultsAction *>(engine->tweaks()[0]->actions()[0].get());
    ASSERT_TRUE(action);
    // The entry has no valueType, so "bool" is derived from the value true.
    EXPECT_EQ(action->type(), "bool");
}

TEST(Catalog, FileLocationAndReadErrors)
{
    SimMac mac;
    qputenv("ZORVEK_CATALOG", "/no/such/tweaks.json");
    EXPECT_EQ(Catalog::path(), "/no/such/tweaks.json");
    try {
        // Built without a catalog argument, the engine reads the file that Catalog::path() names,
        // here the one from the environment.
        TweakEngine engine;
        ADD_FAILURE() << "a missing catalog loaded";
    } catch (const CatalogError &e) {
        EXPECT_TRUE(e.description().startsWith("The file /no/such/tweaks.json could not be read: "));
    }
    // The variable belongs to the whole process, so it is removed both to reach the default path
    // below and to keep it from affecting tests that run later.
    qunsetenv("ZORVEK_CATALOG");
    EXPECT_TRUE(Catalog::path().endsWith("/Resources/tweaks.json"));
}
