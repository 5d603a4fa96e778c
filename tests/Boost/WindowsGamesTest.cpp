// Compatibility tools and Wine bottles read from a simulated Mac, and its
// softwareupdate's Rosetta install.
#include "Boost/WindowsGames.h"
#include "Platform/Plist.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// An empty map writes no Info.plist at all, which gives the tests an application without an
// information dictionary. An Info.plist left by an earlier call then stays in place.
void makeApp(const QString &bundle, const QVariantMap &info)
{
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    if (!info.isEmpty())
        Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
}

QVariantMap versioned(const QString &version)
{
    return {{QStringLiteral("CFBundleShortVersionString"), version}};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this helper only; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

void makeFolders(const QString &base, const QStringList &names)
{
    for (const QString &n : names)
        QDir().mkpath(base + QLatin1Char('/') + n);
}

// Reads the tool list anew on each call, so a test can change the simulated disk between two
// lookups and see the difference. An id that is not in the list gives a default-constructed tool.
CompatTool tool(const QString &id)
{
    for (const CompatTool &t : WindowsGames::tools())
        if (t.id == id)
            return t;
    return {};
}

QStringList ids(const QList<WineBottle> &bottles)
{
    QStringList out;
    for (const WineBottle &b : bottles)
        out << b.id;
    return out;
}

// Writes each setting as "key = value" in the bottle's own order and keeps repeated keys, so that
// one list comparison checks content, order and duplicates together.
QStringList settingsText(const WineBottle &b)
{
    QStringList out;
    for (const auto &[key, value] : b.settings)
        out << key + QStringLiteral(" = ") + value;
    return out;
}

// Both the identifier that installWhisky() writes by default and the container folder that
// whiskyBottles() looks in by default, so the two match unless a test passes its own.
const char kWhiskyId[] = "com.isaacmarovitz.Whisky";

// A simulated Mac with no tools and no bottles, whose parts each test adds.
class WindowsGamesTest : public ::testing::Test
{
protected:
    // The simulated Mac comes with sample tools and bottles, so the folders they lie in are
    // emptied and made again. /opt goes as well, because the Game Porting Toolkit is looked for
    // there, and it is not made again.
    void SetUp() override
    {
        for (const QString &dir : {apps(), homeApps(), crossOver(), containers()}) {
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
        QDir(mac.path(QStringLiteral("/opt"))).removeRecursively();
    }
    QString apps() const { return mac.path(QStringLiteral("/Applications")); }
    QString homeApps() const { return mac.home() + QStringLiteral("/Applications"); }
    QString crossOver() const { return mac.home() + QStringLiteral("/Library/Application Support/CrossOver/Bottles"); }
    QString containers() const { return mac.home() + QStringLiteral("/Library/Containers"); }
    // Only builds the path. A test has to make the folder itself, and its bottles count only once
    // a Whisky application with the same identifier is installed.
    QString whiskyBottles(const QString &identifier = QString::fromLatin1(kWhiskyId)) const
    {
        return containers() + QLatin1Char('/') + identifier + QStringLiteral("/Bottles");
    }
    // Passing an empty map installs the application without an Info.plist, and so without an
    // identifier.
    void installWhisky(const QVariantMap &info = {{QStringLiteral("CFBundleIdentifier"), QString::fromLatin1(kWhiskyId)}})
    {
        makeApp(apps() + QStringLiteral("/Whisky.app"), info);
    }

    // GoogleTest builds a new fixture for each test, so what one test adds to this Mac does not
    // reach the next.
    SimMac mac;
};

} // namespace

// With nothing installed the list is still complete: each tool has its name and a note, while path
// and version stay unset. The joined "id/name" strings also fix the order.
TEST_F(WindowsGamesTest, AllSevenToolsInTheirOrderInstalledOrNot)
{
    const QList<CompatTool> tools = WindowsGames::tools();
    QStringList seen;
    for (const CompatTool &t : tools) {
        seen << t.id + QLatin1Char('/') + t.name;
        EXPECT_FALSE(t.installed) << t.id.toStdString();
        EXPECT_EQ(t.path, std::nullopt);
        EXPECT_EQ(t.version, std::nullopt);
        EXPECT_FALSE(t.note.isEmpty());
    }
    EXPECT_EQ(seen, (QStringList{"crossover/CrossOver", "whisky/Whisky", "heroic/Heroic", "sikarugir/Sikarugir",
                                 "porting-kit/Porting Kit", "steam/Steam", "gptk/Game Porting Toolkit"}));
}

TEST_F(WindowsGamesTest, ToolsAreFoundInBothApplicationsFoldersTheSystemOneFirst)
{
    makeApp(apps() + "/CrossOver.app", versioned("24.0.5"));
    // The same application in both folders with different versions shows which copy was read: path
    // and version must both come from the system folder.
    makeApp(homeApps() + "/CrossOver.app", versioned("23.7.1"));
    makeApp(homeApps() + "/Heroic.app", versioned("2.15.2"));
    makeApp(apps() + "/Steam.app", {});                                          // no information dictionary
    makeApp(apps() + "/Porting Kit.app", {{"CFBundleShortVersionString", qint64(6)}}); // not text

    const CompatTool cx = tool("crossover");
    EXPECT_TRUE(cx.installed);
    EXPECT_EQ(cx.path, apps() + "/CrossOver.app");
    EXPECT_EQ(cx.version, "24.0.5");
    const CompatTool heroic = tool("heroic");
    EXPECT_EQ(heroic.path, homeApps() + "/Heroic.app");
    EXPECT_EQ(heroic.version, "2.15.2");
    // A missing or non-text version leaves the version unset, but the tool still counts as
    // installed, because the bundle folder is there.
    for (const char *id : {"steam", "porting-kit"}) {
        EXPECT_TRUE(tool(id).installed) << id;
        EXPECT_EQ(tool(id).version, std::nullopt) << id;
    }
}

TEST_F(WindowsGamesTest, ARenamedToolIsFoundUnderItsOldNameButKeepsItsName)
{
    makeApp(homeApps() + "/Kegworks.app", versioned("2.5.0"));
    // This name lies in the system folder, so it would win if the folders were gone through before
    // the names. The expected Kegworks path shows that the name decides first.
    makeApp(apps() + "/Wineskin Winery.app", versioned("1.8.4"));
    const CompatTool t = tool("sikarugir");
    EXPECT_TRUE(t.installed);
    EXPECT_EQ(t.name, "Sikarugir");
    // Each name is looked for in both folders before the next name.
    EXPECT_EQ(t.path, homeApps() + "/Kegworks.app");
    EXPECT_EQ(t.version, "2.5.0");
}

TEST_F(WindowsGamesTest, TheToolkitIsFoundByItsInstallPathsWithoutVersion)
{
    EXPECT_FALSE(tool("gptk").installed);
    QDir().mkpath(mac.path("/opt/homebrew/opt/game-porting-toolkit"));
    // This application has a version, yet the toolkit is reported at its /opt/homebrew folder and
    // without a version.
    makeApp(apps() + "/Game Porting Toolkit.app", versioned("1.1"));
    CompatTool t = tool("gptk");
    EXPECT_TRUE(t.installed);
    EXPECT_EQ(t.path, mac.path("/opt/homebrew/opt/game-porting-toolkit"));
    EXPECT_EQ(t.version, std::nullopt);
    // With both install folders present, the one under /usr/local takes precedence over the one
    // under /opt/homebrew.
    QDir().mkpath(mac.path("/usr/local/opt/game-porting-toolkit"));
    EXPECT_EQ(tool("gptk").path, mac.path("/usr/local/opt/game-porting-toolkit"));
}

TEST_F(WindowsGamesTest, CrossOverKeepsTheGraphicsAndSyncSettingsOfItsConfig)
{
    // Covers the forms a line can take. Under [Bottle] only WindowsVersion and Template come
    // through, the latter despite its leading blanks and missing spaces; Encoding and Desktop are
    // left out. Lines starting with ; or # and a line without an equals sign give nothing. The
    // entries under [EnvironmentVariables] are all kept, including the value that has an equals
    // sign of its own.
    writeFile(crossOver() + "/Steam/cxbottle.conf", R"([Bottle]
"Encoding" = "utf-8"
"WindowsVersion" = "win10"
	  "Template"="win10_64"
;; "DXVK" = "commented out"
# "HUD" = "commented out"
"Desktop" = "1"
"NoEquals"

[EnvironmentVariables]
"DXVK_HUD" = "fps,frametimes"
"WINEMSYNC" = "1"
"CX_GRAPHICS_BACKEND" = "d3dmetal"
"D3DM_ENABLE_METALFX" = "1"
"dxvk_async" = "0"
"BottleTemplate" = "win10 = 64"
"WINEMSYNC" = "0"
)");
    const QList<WineBottle> bottles = WindowsGames::bottles();
    ASSERT_EQ(bottles.size(), 1);
    const WineBottle &b = bottles[0];
    EXPECT_EQ(b.id, "cx-Steam");
    EXPECT_EQ(b.name, "Steam");
    EXPECT_EQ(b.app, "CrossOver");
    EXPECT_EQ(b.path, crossOver() + "/Steam");
    // Key as written, in file order; the value after the first equals sign; a
    // repeated key twice.
    EXPECT_EQ(settingsText(b), (QStringList{"WindowsVersion = win10", "Template = win10_64",
                                            "DXVK_HUD = fps,frametimes", "WINEMSYNC = 1",
                                            "CX_GRAPHICS_BACKEND = d3dmetal", "D3DM_ENABLE_METALFX = 1",
                                            "dxvk_async = 0", "BottleTemplate = win10 = 64",
                                            "WINEMSYNC = 0"}));
    // The bottle has a configuration but no drive_c folder, so there are no programs to list.
    EXPECT_TRUE(b.programs.isEmpty());
}

TEST_F(WindowsGamesTest, OnlyVisibleFoldersAreBottles)
{
    makeFolders(crossOver(), {"Steam", "Office", ".hidden"});
    // The length is given because the data starts with NUL bytes; taken as a C string it would be
    // empty.
    writeFile(crossOver() + "/.DS_Store", QByteArray("\0\0\0\1Bud1", 8));
    writeFile(crossOver() + "/notes.txt", "not a bottle");
    installWhisky();
    makeFolders(whiskyBottles(), {"A1"});
    writeFile(whiskyBottles() + "/.DS_Store", "x");
    const QList<WineBottle> bottles = WindowsGames::bottles();
    // CrossOver's bottles come before Whisky's, and within CrossOver they are sorted by name:
    // Office precedes Steam although Steam was made first.
    EXPECT_EQ(ids(bottles), (QStringList{"cx-Office", "cx-Steam", "wk-A1"}));
    // A folder without a configuration file or a drive is still a bottle, only with nothing to
    // show.
    for (const WineBottle &b : bottles) {
        EXPECT_TRUE(b.settings.isEmpty()) << b.id.toStdString();
        EXPECT_TRUE(b.programs.isEmpty()) << b.id.toStdString();
    }
}

TEST_F(WindowsGamesTest, WhiskySettingsAreFlattenedInKeyOrderWithTruthValuesAsOneAndZero)
{
    installWhisky();
    const QString bottle = whiskyBottles() + "/6F1C";
    QDir().mkpath(bottle);
    // Mixes kept and dropped keys at several depths. dxrEnabled and major must disappear, and
    // info.name becomes the bottle's name instead of a setting. Nested keys are joined with a dot,
    // while msync at the top level keeps its bare key.
    const QVariantMap metadata{
        {"info", QVariantMap{{"name", "Epic & <b>Steam</b>"}}},
        {"dxvkConfig", QVariantMap{{"dxvkAsync", false}, {"dxvk", true}, {"dxvkHud", "fps"}}},
        {"metalConfig", QVariantMap{{"metalHud", true}, {"dxrEnabled", true}}},
        // The prefix never decides: "major" is not kept under "windowsVersion".
        {"windowsVersion", QVariantMap{{"major", qint64(10)}}},
        {"wineConfig", QVariantMap{{"avxEnabled", qint64(1)}, {"retinaMode", 0.5}, {"WindowsVersion", "win11"}}},
        {"msync", "top level"},
    };
    ASSERT_TRUE(Plist::writeFile(bottle + "/Metadata.plist", metadata));
    const QList<WineBottle> bottles = WindowsGames::bottles();
    ASSERT_EQ(bottles.size(), 1);
    EXPECT_EQ(bottles[0].id, "wk-6F1C");
    EXPECT_EQ(bottles[0].name, "Epic & <b>Steam</b>");
    EXPECT_EQ(bottles[0].app, "Whisky");
    // The order is case-sensitive, so wineConfig.WindowsVersion stands before
    // wineConfig.avxEnabled. Truth values become 1 and 0, and numbers keep their plain form: 1 and
    // 0.5.
    EXPECT_EQ(settingsText(bottles[0]),
              (QStringList{"dxvkConfig.dxvk = 1", "dxvkConfig.dxvkAsync = 0", "dxvkConfig.dxvkHud = fps",
                           "metalConfig.metalHud = 1", "msync = top level", "wineConfig.WindowsVersion = win11",
                           "wineConfig.avxEnabled = 1", "wineConfig.retinaMode = 0.5"}));
}

TEST_F(WindowsGamesTest, AWhiskyBottleWithoutItsNameIsNamedAfterItsFolder)
{
    installWhisky();
    struct Case { const char *folder; QByteArray metadata; };
    // Each entry breaks the way to info.name at another point: no info, info that is text, a name
    // that is a number, an array at the top level, and XML that ends halfway.
    const Case cases[] = {
        {"NoInfo", Plist::toXml(QVariantMap{{"dxvkConfig", QVariantMap{{"dxvk", true}}}})},
        {"InfoNotADictionary", Plist::toXml(QVariantMap{{"info", "Steam"}})},
        {"NameNotText", Plist::toXml(QVariantMap{{"info", QVariantMap{{"name", qint64(3)}}}})},
        {"NotADictionary", Plist::toBinary(QVariantList{"a", "b"})},
        {"Broken", "<?xml version=\"1.0\"?><plist><dict><key>info"},
    };
    for (const Case &c : cases)
        writeFile(whiskyBottles() + "/" + c.folder + "/Metadata.plist", c.metadata);
    // The sixth bottle has no Metadata.plist at all.
    makeFolders(whiskyBottles(), {"NoFile"});
    // Dropping the three characters of "wk-" from the id leaves the folder name, so "wk-NoInfo"
    // has to be named "NoInfo".
    for (const WineBottle &b : WindowsGames::bottles())
        EXPECT_EQ(b.name, b.id.mid(3)) << b.id.toStdString();
    // Five cases and NoFile make six. Without this count, a bottle dropped for its unreadable
    // metadata would slip past the loop above.
    EXPECT_EQ(WindowsGames::bottles().size(), 6);
}

TEST_F(WindowsGamesTest, WhiskyBottlesLieInTheContainerOfTheWhiskyAppsIdentifier)
{
    makeFolders(whiskyBottles(), {"Default"});
    makeFolders(whiskyBottles("org.example.whisky"), {"Mine"});
    // No Whisky app: no Whisky bottles, whatever containers exist.
    EXPECT_TRUE(WindowsGames::bottles().isEmpty());
    struct Case { QVariantMap info; QStringList bottles; };
    // No Info.plist, an empty identifier, a number and two path-like identifiers must give no
    // bottles. The longer path is the telling one: simply joined to the containers folder, it
    // would lead through org.example.whisky back to the default container and find Default. The
    // last two cases show that the identifier, not a fixed name, picks the container.
    const Case cases[] = {
        {{}, {}},
        {{{"CFBundleIdentifier", ""}}, {}},
        {{{"CFBundleIdentifier", qint64(7)}}, {}},
        {{{"CFBundleIdentifier", ".."}}, {}},
        {{{"CFBundleIdentifier", "org.example.whisky/../com.isaacmarovitz.Whisky"}}, {}},
        {{{"CFBundleIdentifier", QString::fromLatin1(kWhiskyId)}}, {"wk-Default"}},
        {{{"CFBundleIdentifier", "org.example.whisky"}}, {"wk-Mine"}},
    };
    for (const Case &c : cases) {
        // Needed between cases, because installing with an empty map would leave the previous
        // case's Info.plist in the bundle.
        QDir(apps() + "/Whisky.app").removeRecursively();
        installWhisky(c.info);
        // The printed number is the index of the failing case in the table.
        EXPECT_EQ(ids(WindowsGames::bottles()), c.bottles) << int(&c - cases);
    }
    // The app in the user's own Applications folder counts as well.
    QDir(apps() + "/Whisky.app").removeRecursively();
    makeApp(homeApps() + "/Whisky.app", {{"CFBundleIdentifier", QString::fromLatin1(kWhiskyId)}});
    EXPECT_EQ(ids(WindowsGames::bottles()), QStringList{"wk-Default"});
}

// Programs are gathered from both Program Files folders and from Steam's library into one sorted
// list without duplicates.
TEST_F(WindowsGamesTest, ProgramsSkipWinesOwnFoldersOnceEachInCaseSensitiveOrder)
{
    const QString drive = crossOver() + "/Games/drive_c";
    makeFolders(drive + "/Program Files", {"Common Files", "Internet Explorer", "Windows Media Player", "Windows NT",
                                           "MyGame", "zeta Tools", ".hidden"});
    // The match against Wine's own folder names is case-sensitive: "Common Files" is skipped,
    // while "common files" here is listed as a program.
    makeFolders(drive + "/Program Files (x86)", {"Microsoft.NET", "WindowsPowerShell", "Microsoft", "Steam",
                                                 "common files", "Alpha"});
    // Plain files between the folders must not turn up as programs.
    writeFile(drive + "/Program Files (x86)/.DS_Store", "x");
    writeFile(drive + "/Program Files (x86)/desktop.ini", "x");
    // Steam's library skips nothing, but a game already listed counts once.
    makeFolders(drive + "/Program Files (x86)/Steam/steamapps/common", {"MyGame", "Microsoft", "Beta"});
    const QList<WineBottle> bottles = WindowsGames::bottles();
    ASSERT_EQ(bottles.size(), 1);
    // MyGame lies in Program Files and in Steam's library but appears once. Capitals sort before
    // small letters, which puts "common files" and "zeta Tools" last.
    EXPECT_EQ(bottles[0].programs,
              (QStringList{"Alpha", "Beta", "Microsoft", "MyGame", "Steam", "common files", "zeta Tools"}));
}

// Uses the sample Mac as it comes, without the fixture that empties it, so changes to the sample
// data show up here.
TEST(WindowsGamesSampleTest, TheSimulatedMacHasAPlayersToolsAndBottles)
{
    SimMac mac;
    QStringList installed;
    // A dash stands for a tool that is installed but has no version, as with Steam and the
    // toolkit.
    for (const CompatTool &t : WindowsGames::tools())
        if (t.installed)
            installed << t.name + QLatin1Char(' ') + t.version.value_or("-");
    EXPECT_EQ(installed, (QStringList{"CrossOver 24.0.5", "Whisky 2.3.2", "Heroic 2.15.2", "Steam -",
                                      "Game Porting Toolkit -"}));
    const QList<WineBottle> bottles = WindowsGames::bottles();
    // An ASSERT, because the lines below index both bottles.
    ASSERT_EQ(bottles.size(), 2) << ids(bottles).join(", ").toStdString();
    EXPECT_EQ(bottles[0].id, "cx-Steam");
    EXPECT_EQ(bottles[0].programs, (QStringList{"Ashen Crown", "Drift Circuit", "Lanterns of Veil", "Steam"}));
    EXPECT_FALSE(bottles[0].settings.isEmpty());
    EXPECT_EQ(bottles[1].app, "Whisky");
    EXPECT_EQ(bottles[1].name, "Epic & Steam");
    EXPECT_EQ(bottles[1].programs.size(), 12);
}

// The Intel model has no Whisky application, so its bottle list holds the CrossOver bottle alone.
TEST(WindowsGamesSampleTest, IntelMacsHaveCrossOverButNoWhisky)
{
    SimMac mac(QStringLiteral("intel-desktop"));
    EXPECT_TRUE(tool("crossover").installed);
    EXPECT_TRUE(tool("porting-kit").installed);
    EXPECT_FALSE(tool("whisky").installed);
    EXPECT_EQ(ids(WindowsGames::bottles()), QStringList{"cx-Steam"});
}

// Walks one Mac through refused, failed and successful installs in that order. Each step relies on
// the state left by the one before, so the steps cannot be rearranged.
TEST(SoftwareupdateTest, RootInstallsRosettaOnAppleSiliconUnlessToldToFail)
{
    SimMac mac(QStringLiteral("silicon-desktop"));
    const QStringList install{"--install-rosetta", "--agree-to-license"};
    // Running an Intel program through arch is the probe for Rosetta: status 1 while it is absent,
    // 0 once it is installed.
    const QStringList intelTrue{"-x86_64", "/usr/bin/true"};
    EXPECT_EQ(mac.tool("arch", intelTrue).status, 1);

    // Without the third argument the tool runs as an ordinary user, and the refusal has to mention
    // root.
    const ShellResult asUser = mac.tool("softwareupdate", install);
    EXPECT_EQ(asUser.status, 1);
    EXPECT_TRUE(asUser.err.contains("root")) << asUser.err.toStdString();
    // Root alone is not enough: without the licence flag the install is refused as well.
    EXPECT_EQ(mac.tool("softwareupdate", {"--install-rosetta"}, true).status, 1);

    // The switch lives in the simulated tool's saved state, so it holds for later calls until it
    // is set back below.
    mac.updateState("softwareupdate", [](QJsonObject &s) { s["rosettaFails"] = true; });
    const ShellResult failed = mac.tool("softwareupdate", install, true);
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.startsWith("Install of Rosetta 2 failed")) << failed.err.toStdString();
    // A failed install must leave Rosetta absent.
    EXPECT_EQ(mac.tool("arch", intelTrue).status, 1);

    mac.updateState("softwareupdate", [](QJsonObject &s) { s["rosettaFails"] = false; });
    const ShellResult done = mac.tool("softwareupdate", install, true);
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.endsWith("Install of Rosetta 2 finished successfully")) << done.out.toStdString();
    EXPECT_EQ(mac.tool("arch", intelTrue).status, 0);
    // Four install calls were made but one is counted, so refused and failed attempts leave the
    // counter alone.
    EXPECT_EQ(mac.state("softwareupdate").value("rosettaInstalls").toInt(), 1);
}

TEST(SoftwareupdateTest, IntelMacsHaveNoRosettaToInstall)
{
    SimMac mac(QStringLiteral("intel-desktop"));
    // Runs as root and with the licence accepted, so neither of those can be the reason for the
    // refusal.
    const ShellResult r = mac.tool("softwareupdate", {"--install-rosetta", "--agree-to-license"}, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Installing Rosetta 2 on this system is not supported.");
}
