/*
 * Builds app bundles inside a simulated Mac and checks what GameLibrary::scan lists: where and how
 * deep it looks, what makes a bundle a game or a launcher, and how the result is ordered. Scan
 * takes the games the user added and merges them with what it finds, while GameLibrary::entry
 * makes such an added game from a path. The fixture empties the three root folders first, so its
 * tests see only the bundles they make; the sample test uses the SimMac as it comes. The JSON form
 * of GameEntry is checked last, on its own.
 */
#include "Boost/GameLibrary.h"
#include "Platform/Plist.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QVariantMap withCategory(const QString &category)
{
    return {{QStringLiteral("LSApplicationCategoryType"), category}};
}

// An empty `info` writes no Info.plist at all, so {} stands for a bundle without a property list
// and not for one with an empty list.
void makeBundle(const QString &bundle, const QVariantMap &info)
{
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    if (!info.isEmpty())
        Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
}

// The pointer leads into `games`, so it is valid only while that list lives unchanged. nullptr
// means the path is not listed.
const GameEntry *find(const QList<GameEntry> &games, const QString &path)
{
    for (const GameEntry &g : games)
        if (g.path == path)
            return &g;
    return nullptr;
}

// A simulated Mac whose Applications folders and Steam library start empty.
class GameLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A SimMac comes with sample bundles, so each root is cleared and then made again: the
        // folders exist but are empty.
        for (const QString &dir : {applications(), homeApps(), steam()}) {
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
    }
    QString applications() const { return mac.path(QStringLiteral("/Applications")); }
    QString homeApps() const { return mac.home() + QStringLiteral("/Applications"); }
    QString steam() const { return mac.home() + QStringLiteral("/Library/Application Support/Steam/steamapps/common"); }

    SimMac mac;
};

TEST(GameLibrarySampleTest, TheSimulatedMacShipsGamesALauncherAndASteamLibrary)
{
    SimMac mac;
    const QList<GameEntry> games = GameLibrary::scan({});
    QStringList seen;
    for (const GameEntry &g : games)
        seen << g.name + QStringLiteral(" / ") + g.source;
    // Games come first and launchers after them, each sorted by name. The Steam game leads because
    // H sorts before S, not because of its source.
    EXPECT_EQ(seen, (QStringList{"Hollow Depths / Steam", "Star Courier / Mac game", "Tiny Farm / Mac game",
                                 "CrossOver / Launcher", "Heroic / Launcher", "Steam / Launcher",
                                 "Whisky / Launcher"}));
}

TEST_F(GameLibraryTest, FolderDepthLetterCaseAndLauncherRules)
{
    const QString games = QStringLiteral("public.app-category.games");
    struct Case
    {
        QString where;       // bundle path below its root
        QString root;        // "apps", "home" or "steam"
        QVariantMap info;    // empty: no Info.plist
        QString source;      // expected source; empty: not listed
        QString name;
    };
    // Launcher names count in any letter case and whatever the category, even the games one.
    // Categories ignore letter case too, but a number in place of the text counts as none. Under
    // the Steam root a bundle is listed whatever its category. "Games/Indie/Deep.app" lies two
    // folders down and is found, while "A/B/C/TooDeep.app" at three is not. Scan does not look
    // inside a bundle or a hidden folder, and the suffix must be ".app" in small letters.
    const QList<Case> cases = {
        {"Steam.app", "apps", withCategory(games), "Launcher", "Steam"},
        {"League of Legends.app", "apps", {}, "Launcher", "League of Legends"},
        {"epic games launcher.app", "apps", withCategory("public.app-category.utilities"), "Launcher",
         "epic games launcher"},
        {"Puzzler.app", "apps", withCategory("public.app-category.puzzle-games"), "Mac game", "Puzzler"},
        {"Mixed.app", "home", withCategory("Public.App-Category.Action-Games"), "Mac game", "Mixed"},
        {"Calculator Pro.app", "apps", withCategory("public.app-category.utilities"), "", ""},
        {"No Category.app", "apps", {{"CFBundleName", "Nameless"}}, "", ""},
        {"Wrong Type.app", "apps", {{"LSApplicationCategoryType", 7}}, "", ""},
        {"Utility Game/Utility Game.app", "steam", withCategory("public.app-category.utilities"), "Steam",
         "Utility Game"},
        {"Games/Indie/Deep.app", "apps", withCategory(games), "Mac game", "Deep"},
        {"A/B/C/TooDeep.app", "apps", withCategory(games), "", ""},
        {"X/Y/SteamDeep.app", "steam", {}, "Steam", "SteamDeep"},
        {"Host.app/Contents/Nested.app", "apps", withCategory(games), "", ""},
        {"Shout.APP", "apps", withCategory(games), "", ""},
        {".hidden/Secret.app", "apps", withCategory(games), "", ""},
        {"Named.app", "apps",
         {{"LSApplicationCategoryType", games}, {"CFBundleDisplayName", "Foo HD"}, {"CFBundleName", "Foo"},
          {"CFBundleIdentifier", "com.example.foo"}},
         "Mac game", "Foo HD"},
        {"Bundle Named.app", "apps",
         {{"LSApplicationCategoryType", games}, {"CFBundleDisplayName", 3}, {"CFBundleName", "Plain"}},
         "Mac game", "Plain"},
    };
    // A root other than "apps" or "home" falls through to the Steam folder.
    const auto rootOf = [&](const QString &root) {
        return root == QLatin1String("apps") ? applications() : root == QLatin1String("home") ? homeApps() : steam();
    };
    // All bundles are made before the one scan and lie side by side, so a new case needs a path
    // that no other case uses.
    for (const Case &c : cases)
        makeBundle(rootOf(c.root) + QLatin1Char('/') + c.where, c.info);
    // A property list that cannot be read: the category is empty, so only a launcher name counts.
    makeBundle(applications() + QStringLiteral("/SteamVR Tool.app"), {});
    QFile broken(applications() + QStringLiteral("/SteamVR Tool.app/Contents/Info.plist"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<plist><dict><key>");
    broken.close();

    const QList<GameEntry> found = GameLibrary::scan({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        const GameEntry *e = find(found, rootOf(c.root) + QLatin1Char('/') + c.where);
        // An empty source means the bundle must not be listed, so there is no entry to look at
        // further.
        if (c.source.isEmpty()) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        // ASSERT and not EXPECT, because the lines below would read through a null pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->source, c.source);
        // The display name comes first, then CFBundleName, then the file name without its suffix.
        // A display name of the wrong type, such as the 3 above, is passed over, which gives
        // "Plain".
        EXPECT_EQ(e->name, c.name);
    }
    const GameEntry *named = find(found, applications() + QStringLiteral("/Named.app"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->bundleID, QStringLiteral("com.example.foo"));
    // Its property list has no identifier, which must show as no value and not as an empty text.
    EXPECT_EQ(find(found, applications() + QStringLiteral("/Steam.app"))->bundleID, std::nullopt);
    const GameEntry *broke = find(found, applications() + QStringLiteral("/SteamVR Tool.app"));
    ASSERT_NE(broke, nullptr);
    EXPECT_EQ(broke->source, QStringLiteral("Launcher"));
    EXPECT_EQ(broke->name, QStringLiteral("SteamVR Tool"));

    // Picking the same bundle by hand ignores its display name.
    const GameEntry picked = GameLibrary::entry(applications() + QStringLiteral("/Named.app"));
    EXPECT_EQ(picked, (GameEntry{"Foo", applications() + "/Named.app", QStringLiteral("com.example.foo"), "Added"}));
    // The bundle does not exist, yet an entry still comes back, with its name taken from the path
    // alone.
    EXPECT_EQ(GameLibrary::entry(applications() + QStringLiteral("/Gone.app")),
              (GameEntry{"Gone", applications() + "/Gone.app", std::nullopt, "Added"}));
}

TEST_F(GameLibraryTest, GamesComeBeforeLaunchersEachByNameWithoutLetterCase)
{
    makeBundle(applications() + QStringLiteral("/Zeta.app"), withCategory("public.app-category.games"));
    makeBundle(applications() + QStringLiteral("/apex.app"), withCategory("public.app-category.games"));
    // Only the final ".app" is cut off, so the dot inside the name stays.
    makeBundle(applications() + QStringLiteral("/Battle.net.app"), {});
    makeBundle(applications() + QStringLiteral("/CrossOver.app"), {});
    // The name must come from the bundle, "mid", and not from the folder "Mid" around it.
    makeBundle(steam() + QStringLiteral("/Mid/mid.app"), {});
    QStringList names;
    for (const GameEntry &g : GameLibrary::scan({}))
        names << g.name;
    // Comparing by character code would put "Zeta" before "apex", since capitals sort first.
    // Without the split into two groups the launchers would stand between "apex" and "mid".
    EXPECT_EQ(names, (QStringList{"apex", "mid", "Zeta", "Battle.net", "CrossOver"}));
}

TEST_F(GameLibraryTest, AddedGamesReplaceWhatTheScanFoundAndVanishWithTheirBundle)
{
    const QString found = applications() + QStringLiteral("/Found.app");
    const QString picked = mac.tempDir() + QStringLiteral("/Elsewhere/Picked.app");
    makeBundle(found, withCategory("public.app-category.games"));
    makeBundle(picked, {});
    // The first entry has the path of a bundle that the scan also finds, but another name. The
    // second lies outside the scanned folders, so only this list can bring it in.
    const QList<GameEntry> added = {{"My Found", found, std::nullopt, "Added"},
                                    {"Picked", picked, QStringLiteral("com.example.picked"), "Added"}};

    QList<GameEntry> games = GameLibrary::scan(added);
    // Equality shows that a path is listed once and that the added name and source win over the
    // scanned ones.
    EXPECT_EQ(games, added);

    ASSERT_TRUE(QDir(picked).removeRecursively());
    games = GameLibrary::scan(added);
    // An added game is left out while its bundle is missing, and the other one is not affected.
    EXPECT_EQ(games, QList<GameEntry>{added[0]});

    // Scan leaves `added` as it was, so the game returns as soon as its bundle does.
    makeBundle(picked, {});
    EXPECT_EQ(GameLibrary::scan(added), added);
}

TEST_F(GameLibraryTest, MissingHomeApplicationsAndSteamFoldersContributeNothing)
{
    // SetUp leaves these folders empty; here they are missing altogether, which must not stop the
    // scan of the remaining root.
    QDir(homeApps()).removeRecursively();
    QDir(mac.home() + QStringLiteral("/Library/Application Support/Steam")).removeRecursively();
    makeBundle(applications() + QStringLiteral("/Only.app"), withCategory("public.app-category.games"));
    const QList<GameEntry> games = GameLibrary::scan({});
    ASSERT_EQ(games.size(), 1);
    EXPECT_EQ(games[0].name, QStringLiteral("Only"));
}

TEST_F(GameLibraryTest, AnInfoPlistWithNulInAUtf16TextIsReadLikeAnyOther)
{
    const QString bundle = applications() + QStringLiteral("/Night Raid.app");
    // Made without an Info.plist on purpose: QFile::copy does not overwrite, so a file already
    // there would make the copy below fail.
    makeBundle(bundle, {});
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVEK_FIXTURES "/plist/nul-in-utf16.plist"),
                            bundle + QStringLiteral("/Contents/Info.plist")));
    const QList<GameEntry> games = GameLibrary::scan({});
    ASSERT_EQ(games.size(), 1);
    // The NUL becomes U+FFFD and the text after it survives. The name thus comes from the property
    // list and not from the file name "Night Raid".
    EXPECT_EQ(games[0], (GameEntry{QStringLiteral("Night\u00e9\uFFFDRaid"), bundle, QStringLiteral("com.example.nightraid"),
                                   QStringLiteral("Mac game")}));
}

TEST(GameEntryTest, JsonLeavesOutAMissingBundleIdAndRejectsWrongTypes)
{
    const GameEntry e{"Foo", "/Applications/Foo.app", std::nullopt, "Added"};
    EXPECT_FALSE(e.toJson().contains(QStringLiteral("bundleID")));
    EXPECT_EQ(GameEntry::fromJson(e.toJson()), e);
    const GameEntry withId{"Foo", "/Applications/Foo.app", QStringLiteral("com.foo"), "Steam"};
    EXPECT_EQ(GameEntry::fromJson(withId.toJson()), withId);
    // The two share name and path, so the hash has to take in more than these.
    EXPECT_NE(qHash(e), qHash(withId));

    QJsonObject noSource = e.toJson();
    noSource.remove(QStringLiteral("source"));
    EXPECT_FALSE(GameEntry::fromJson(noSource));
    // The identifier may be missing, but one of the wrong type rejects the entry instead of
    // passing for absent.
    QJsonObject badId = e.toJson();
    badId.insert(QStringLiteral("bundleID"), 5);
    EXPECT_FALSE(GameEntry::fromJson(badId));
}

} // namespace
