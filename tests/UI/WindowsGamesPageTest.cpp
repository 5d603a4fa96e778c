// The Windows-games page's texts, model and rows over a simulated Mac, and the
// Rosetta install behind the administrator prompt.
#include "BottleRows.h"
#include "StoreWorld.h"
#include "ToolRows.h"
#include "WindowsGamesModel.h"
#include "WindowsGamesTexts.h"

#include "Boost/WindowsGames.h"
#include "Platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QUrl>

#include <atomic>

#include <gtest/gtest.h>

namespace {

// Only the install state and version are set; the other fields keep their defaults, so a tag built
// from this tool can depend on these two alone.
CompatTool tool(bool installed, std::optional<QString> version)
{
    CompatTool t;
    t.installed = installed;
    t.version = std::move(version);
    return t;
}

// Names count from 1 and are padded to two digits: numbered(11) runs from "Game 01" to "Game 11".
QStringList numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Game %1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// Loads the page's lists and waits until they are published.
void load(AppModel &app)
{
    WindowsGamesModel &games = *app.windowsGames();
    games.load();
    games.wait();
    // The condition looks at the tools only, while callers read the bottles right afterwards, so
    // they count on both lists being published together. ASSERT returns from this helper alone: on
    // a time-out the test is marked failed, yet the caller goes on with the lists as they are.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !games.tools().isEmpty(); }));
}

// Finds the role number by its name, the way a QML delegate names its roles. A name that no role
// has makes key() return 0, which is Qt::DisplayRole, so a misspelt name shows up as a wrong value
// and not as an error.
QVariant role(const KeyedRows &rows, int row, const char *name)
{
    const QHash<int, QByteArray> names = rows.roleNames();
    return rows.data(rows.index(row), names.key(name));
}

// A Mac without Rosetta 2 (the Mac Studio unless named), its hardware read for
// real and each read counted.
struct RosettaWorld
{
    explicit RosettaWorld(const QByteArray &catalog = "[]", const QString &machine = QStringLiteral("silicon-desktop"))
        : world(catalog, machine)
    {
        // Set before store() builds the app, so that the first read is counted too. The lambda
        // holds this, so the struct must stay where it was built; its atomic member already rules
        // out copying and moving.
        world.services.readHardware = [this] {
            ++reads;
            return HardwareDetails::read();
        };
    }
    // Builds the store and waits for its first hardware read.
    AppModel &store()
    {
        AppModel &app = world.store();
        // The count goes up before the read itself runs, so passing this wait only means that a
        // read has begun. Waiting for the background work lets it finish, and processing events
        // then delivers what it posted to this thread.
        EXPECT_TRUE(StoreWorld::waitFor([&] { return reads > 0; }));
        app.waitForBackground();
        QCoreApplication::processEvents();
        return app;
    }
    // Installs and waits for the install's completion and the hardware read it starts.
    void install(AppModel &app)
    {
        // Taken before the install starts, so that a read the install triggers cannot slip in
        // unnoticed between the two.
        const int before = reads;
        app.windowsGames()->installRosetta();
        // The flag must be up as soon as the call returns, with no turn of the event loop in
        // between, since the page relies on it to hold its button.
        EXPECT_TRUE(app.windowsGames()->installingRosetta());
        // Both halves are needed: the flag falling tells that the install ended, the higher count
        // that the hardware read after it has begun.
        EXPECT_TRUE(StoreWorld::waitFor([&] { return !app.windowsGames()->installingRosetta() && reads > before; }));
        app.waitForBackground();
        QCoreApplication::processEvents();
    }

    StoreWorld world;
    // Atomic so that the hook may count on another thread while the test polls the value.
    std::atomic<int> reads = 0;
};

} // namespace

TEST(WindowsGamesTexts, ToolTagsSayTheVersionOrWhetherItIsInstalled)
{
    struct Case { CompatTool tool; const char *text; TagKind::Kind kind; };
    // A known version takes the place of the word "Installed" and gains a "v", but the outline
    // stays the same; the plain kind is left to the tool that is not installed.
    const Case cases[] = {
        {tool(true, "24.0.5"), "v24.0.5", TagKind::Outline},
        {tool(true, std::nullopt), "Installed", TagKind::Outline},
        {tool(false, std::nullopt), "Not installed", TagKind::Plain},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WindowsGamesTexts::tagText(c.tool), QString::fromUtf8(c.text));
        EXPECT_EQ(WindowsGamesTexts::tagKind(c.tool), c.kind) << c.text;
    }
}

TEST(WindowsGamesTexts, MoreThanTenProgramsEndWithAnEllipsisRightAfterTheTenth)
{
    // No programs give an empty line, not a bare "Installed: " prefix.
    EXPECT_EQ(WindowsGamesTexts::programsLine({}), "");
    EXPECT_EQ(WindowsGamesTexts::programsLine({"Steam"}), "Installed: Steam");
    const QString ten = QStringLiteral("Installed: ") + numbered(10).join(QStringLiteral(", "));
    EXPECT_EQ(WindowsGamesTexts::programsLine(numbered(10)), ten);
    // Eleven and twelve names give the same text: those after the tenth are dropped, and the
    // ellipsis follows "Game 10" with no comma or space before it.
    EXPECT_EQ(WindowsGamesTexts::programsLine(numbered(11)), ten + QStringLiteral("\u2026"));
    EXPECT_EQ(WindowsGamesTexts::programsLine(numbered(12)), ten + QStringLiteral("\u2026"));
    EXPECT_EQ(WindowsGamesTexts::bottlesLabel(0), "Bottles (0)");
    EXPECT_EQ(WindowsGamesTexts::bottlesLabel(12), "Bottles (12)");
}

TEST(WindowsGamesTexts, TheRosettaCardShowsOnlyOnAppleSiliconKnownToLackIt)
{
    struct Case { bool silicon; std::optional<bool> rosetta; bool shown; };
    // The card needs a definite "no" from the hardware read. An unknown state hides it, so it does
    // not flash up before the first read is in, and without Apple silicon it stays hidden whatever
    // is known.
    const Case cases[] = {
        {true, false, true}, {true, true, false}, {true, std::nullopt, false},
        {false, false, false}, {false, std::nullopt, false},
    };
    // value_or serves the failure message only: there an unknown state prints as 1, just like an
    // installed Rosetta.
    for (const Case &c : cases)
        EXPECT_EQ(WindowsGamesTexts::rosettaMissing(c.silicon, c.rosetta), c.shown)
            << c.silicon << " " << c.rosetta.value_or(true);
}

TEST(WindowsGamesTexts, TheGuideEndsWithTheTenAntiCheatGames)
{
    QStringList titles;
    for (const WindowsGamesTexts::Guide &g : WindowsGamesTexts::guide())
        titles << g.title;
    // The whole list is compared, so adding, renaming or reordering a guide entry has to be
    // matched here.
    EXPECT_EQ(titles, (QStringList{"Graphics backend", "MSync / ESync", "MetalFX upscaling",
                                   "Retina / high resolution", "One game per bottle", "Won't run at all"}));
    EXPECT_TRUE(WindowsGamesTexts::guide().first().text.contains(QStringLiteral("DirectX 9\u201311 games")));
    EXPECT_EQ(WindowsGamesTexts::guide().last().text,
              "Games with kernel-level anti-cheat are blocked under Wine on a Mac, whatever the settings: Valorant, "
              "League of Legends (Vanguard), Fortnite, Apex Legends, PUBG: Battlegrounds, Call of Duty: Warzone / "
              "Black Ops, Rainbow Six Siege, Destiny 2, EA FC (Javelin), GTA Online (BattlEye). Use cloud gaming "
              "(GeForce NOW, Xbox Cloud) for those.");
}

TEST(WindowsGamesModel, NothingIsScannedUntilThePageAsksThenToolsAndBottlesArrive)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    WindowsGamesModel &games = *app.windowsGames();
    // Before the first load the model answers from empty lists, so "no bottles" is true here
    // without a scan. The guide is fixed text and has its six entries from the start.
    EXPECT_TRUE(games.tools().isEmpty());
    EXPECT_TRUE(games.noBottles());
    EXPECT_EQ(games.bottlesLabel(), "Bottles (0)");
    EXPECT_EQ(games.guideList().size(), 6);

    load(app);
    // Compared with a fresh scan of the same simulated Mac: this shows that the model passes the
    // lists on unchanged, while the label below pins the number of bottles.
    EXPECT_EQ(games.tools(), WindowsGames::tools());
    EXPECT_EQ(games.bottles(), WindowsGames::bottles());
    EXPECT_FALSE(games.noBottles());
    EXPECT_EQ(games.bottlesLabel(), "Bottles (2)");
}

TEST(WindowsGamesModel, ToolRowsCarryTagsAndTheApplicationsIcon)
{
    StoreWorld world("[]");
    // CrossOver with an icon file; the others without one.
    const QString crossOver = world.mac.path("/Applications/CrossOver.app");
    // The property list is read, extended and written back, so the bundle's other keys survive.
    QVariantMap info = Plist::readFile(crossOver + "/Contents/Info.plist")->toMap();
    // The name comes without its extension, though the file is CrossOver.icns; the row must still
    // resolve it to the full path.
    info.insert("CFBundleIconFile", "CrossOver");
    ASSERT_TRUE(Plist::writeFile(crossOver + "/Contents/Info.plist", info));
    QDir().mkpath(crossOver + "/Contents/Resources");
    QFile icon(crossOver + "/Contents/Resources/CrossOver.icns");
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    // Not a real picture: the test compares the icon's path and decodes nothing.
    icon.write("icns");
    icon.close();

    // Built only after the bundle has its icon, so the scan finds the finished state.
    AppModel &app = world.store();
    ToolRows rows;
    rows.setModel(&app);
    // The rows are attached before the load, so going from 0 to 7 shows that they follow the model
    // when its lists arrive.
    EXPECT_EQ(rows.count(), 0);
    load(app);
    ASSERT_EQ(rows.count(), 7);
    struct Case { int row; const char *key; const char *tag; TagKind::Kind kind; bool installed; QString icon; };
    // Steam and the toolkit are installed but have no icon, so an empty icon does not mean a
    // missing tool.
    const Case cases[] = {
        {0, "crossover", "v24.0.5", TagKind::Outline, true, icon.fileName()},
        {3, "sikarugir", "Not installed", TagKind::Plain, false, ""},
        {5, "steam", "Installed", TagKind::Outline, true, ""},
        {6, "gptk", "Installed", TagKind::Outline, true, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(role(rows, c.row, "key").toString(), c.key);
        EXPECT_EQ(role(rows, c.row, "tag").toString(), c.tag) << c.key;
        EXPECT_EQ(role(rows, c.row, "tagKind").toInt(), c.kind) << c.key;
        EXPECT_EQ(role(rows, c.row, "installed").toBool(), c.installed) << c.key;
        EXPECT_EQ(role(rows, c.row, "icon").toString(), c.icon) << c.key;
        EXPECT_FALSE(role(rows, c.row, "note").toString().isEmpty()) << c.key;
    }
    EXPECT_EQ(role(rows, 6, "name").toString(), "Game Porting Toolkit");
}

TEST(WindowsGamesModel, BottleRowsCarryTheProgramsLineAndSettings)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    BottleRows rows;
    rows.setModel(&app);
    load(app);
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(role(rows, 0, "key").toString(), "cx-Steam");
    EXPECT_EQ(role(rows, 0, "name").toString(), "Steam");
    EXPECT_EQ(role(rows, 0, "app").toString(), "CrossOver");
    EXPECT_EQ(role(rows, 0, "programs").toString(), "Installed: Ashen Crown, Drift Circuit, Lanterns of Veil, Steam");
    const QVariantList settings = role(rows, 0, "settings").toList();
    // first() below needs a list that is not empty, so the test stops here otherwise.
    ASSERT_FALSE(settings.isEmpty());
    EXPECT_EQ(settings.first(), (QVariantMap{{"key", "Template"}, {"value", "win10_64"}}));
    EXPECT_EQ(role(rows, 1, "app").toString(), "Whisky");
    // This bottle holds more than ten programs, so its line is cut off.
    EXPECT_TRUE(role(rows, 1, "programs").toString().endsWith(QStringLiteral("\u2026")));
}

TEST(WindowsGamesModel, OpenFolderOpensTheBottleInTheFinder)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    load(app);
    WindowsGamesModel &games = *app.windowsGames();
    // An unknown key is refused. The comparison at the end expects exactly one request, which also
    // proves that this call opened nothing.
    EXPECT_FALSE(games.openFolder("cx-Nothing"));
    EXPECT_TRUE(games.openFolder("cx-Steam"));
    const QJsonObject request{{"kind", "file"}, {"target", games.bottles().first().path}};
    EXPECT_EQ(world.mac.state("opened").value("opened").toArray(), QJsonArray{request});
}

TEST(WindowsGamesModel, TheRosettaCardShowsOnAppleSiliconWithoutRosettaOnly)
{
    struct Case { const char *machine; bool missing; };
    const Case cases[] = {{"silicon-desktop", true}, {"laptop", false}, {"intel-desktop", false}};
    for (const Case &c : cases) {
        // The machine is chosen when the world is built, so each case gets a world of its own.
        RosettaWorld rosetta("[]", QString::fromLatin1(c.machine));
        AppModel &app = rosetta.store();
        EXPECT_EQ(app.windowsGames()->rosettaMissing(), c.missing) << c.machine;
    }
}

TEST(WindowsGamesModel, InstallingRosettaRecordsItShowsTheToastAndHidesTheCard)
{
    RosettaWorld rosetta;
    AppModel &app = rosetta.store();
    WindowsGamesModel &games = *app.windowsGames();
    ASSERT_TRUE(games.rosettaMissing());
    rosetta.install(app);

    // The checks below dereference the toast, so the test must not go on without one.
    ASSERT_TRUE(app.toast());
    EXPECT_EQ(app.toast()->text, "Rosetta 2 installed.");
    EXPECT_FALSE(app.toast()->isError);
    ASSERT_FALSE(app.history().isEmpty());
    const ChangeEntry &entry = app.history().first();
    EXPECT_EQ(entry.kind, "Ran");
    EXPECT_EQ(entry.title, "Install Rosetta 2");
    // The install belongs to no tweak, so the entry's id stays empty.
    EXPECT_EQ(entry.tweakId, "");
    EXPECT_EQ(entry.error, std::nullopt);
    EXPECT_EQ(entry.lines, (QList<ChangeLine>{{"Rosetta 2", "not installed", "installed"}}));
    // The entry shown by the app must be the very one the engine keeps, in all its fields.
    EXPECT_EQ(app.engine()->history().entries().first(), entry);
    // Waited for, because the card depends on the hardware as read again after the install.
    EXPECT_TRUE(StoreWorld::waitFor([&] { return !games.rosettaMissing(); }));
    EXPECT_EQ(app.hardware().rosetta, true);

    // One prompt, behind which softwareupdate ran as root.
    EXPECT_EQ(rosetta.world.mac.state("admin").value("prompts").toInt(), 1);
    EXPECT_EQ(rosetta.world.mac.state("softwareupdate").value("rosettaInstalls").toInt(), 1);
}

TEST(WindowsGamesModel, AFailedInstallShowsItsErrorRecordsUnchangedAndStillRereadsTheHardware)
{
    struct Case { const char *prompt; bool fails; const char *error; };
    // Two ways to fail: the prompt is cancelled although the installer would have worked, or the
    // prompt is approved and the installer itself fails.
    const Case cases[] = {
        {"cancel", false, "Cancelled: no administrator password was given."},
        {"approve", true, "Install of Rosetta 2 failed"},
    };
    for (const Case &c : cases) {
        RosettaWorld rosetta;
        // Both states are set before the store is built, so they hold for the whole case.
        rosetta.world.mac.setState("admin", QJsonObject{{"prompt", c.prompt}});
        rosetta.world.mac.setState("softwareupdate", QJsonObject{{"rosettaFails", c.fails}});
        AppModel &app = rosetta.store();
        ASSERT_TRUE(app.windowsGames()->rosettaMissing());
        const int reads = rosetta.reads;
        rosetta.install(app);

        EXPECT_GT(rosetta.reads, reads) << c.prompt;
        ASSERT_TRUE(app.toast()) << c.prompt;
        EXPECT_TRUE(app.toast()->isError);
        // Only a part is compared, as the installer's message may carry more than these words.
        EXPECT_TRUE(app.toast()->text.contains(QString::fromUtf8(c.error))) << app.toast()->text.toStdString();
        ASSERT_FALSE(app.history().isEmpty());
        const ChangeEntry &entry = app.history().first();
        // History and toast must tell the same story, word for word.
        EXPECT_EQ(entry.error, app.toast()->text);
        EXPECT_EQ(entry.lines, (QList<ChangeLine>{{"Rosetta 2", "not installed", "unchanged"}}));
        // The card stays and the flag is down again, so the install can be tried once more.
        EXPECT_TRUE(app.windowsGames()->rosettaMissing());
        EXPECT_FALSE(app.windowsGames()->installingRosetta());
    }
}

TEST(WindowsGamesModel, WithoutTheEngineTheInstallRunsButRecordsNothing)
{
    // Text that cannot be read as a catalog leaves the app without an engine, while the hardware
    // read and the install go on working.
    RosettaWorld rosetta("this is no catalog");
    AppModel &app = rosetta.store();
    ASSERT_EQ(app.engine(), nullptr);
    ASSERT_TRUE(app.windowsGames()->rosettaMissing());
    rosetta.install(app);
    ASSERT_TRUE(app.toast());
    EXPECT_EQ(app.toast()->text, "Rosetta 2 installed.");
    // Without an engine there is no history to record in, even though the install succeeded and
    // said so.
    EXPECT_TRUE(app.history().isEmpty());
    EXPECT_TRUE(StoreWorld::waitFor([&] { return !app.windowsGames()->rosettaMissing(); }));
}
