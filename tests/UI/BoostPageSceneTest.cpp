// The Game boost page driven like a user over a store on a simulated Mac with
// its sample games.
#include "ShellScene.h"

#include "BoostModel.h"
#include "TestProcess.h"

#include "Boost/BoostSession.h"
#include "System/Paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Cards are addressed by "game-" plus the game's title, and a part inside a card by appending "/"
// and its name, as in kStar + "/boost".
const QString kStar = QStringLiteral("game-Star Courier");
const QString kFarm = QStringLiteral("game-Tiny Farm");

// The page over a simulated Mac whose process listing shows only its own processes.
class BoostPageScene : public ::testing::Test
{
protected:
    // Ends with the page open and the Star Courier card present, so a test body can use cards at
    // once. The card is waited for because the list may fill after the page opens. The checks are
    // EXPECTs, since a constructor cannot use fatal assertions: a failure here is recorded, and
    // the test body still runs.
    BoostPageScene()
        : s(QByteArray(), false, [](SimMac &mac) { mac.setState(QStringLiteral("ps"), {{"onlyThisMac", true}}); })
    {
        EXPECT_TRUE(s.open(QStringLiteral("boost")));
        EXPECT_TRUE(ShellScene::waitFor([&] { return s.item(kStar) != nullptr; }));
    }
    // A test that stops early at an ASSERT can leave a session live, and then its game process
    // would outlive the test. The kill happens in the destructor body, while the scene and its
    // model still exist.
    ~BoostPageScene() override
    {
        if (const auto &session = boost().session())
            ::kill(session->gamePid, SIGKILL);
    }

    BoostModel &boost() { return *s.app().boost(); }
    // The item must exist, because the lookup result is used unchecked. Wait for the path with
    // shown() first when the page may still be changing.
    QString text(const QString &path) { return s.item(path)->property("text").toString(); }
    // Tells whether the page has an item at this path right now. It does not wait, so changes that
    // arrive later need ShellScene::waitFor around it.
    bool shown(const QString &path) { return s.item(path) != nullptr; }
    // A running process under a name the boost slows.
    TestProcess &process(const QString &name)
    {
        // The test program is copied to a file called by the wanted name, so the process runs
        // under that name. Calling this twice with one name gives two separate processes, which
        // the boost test uses to get a duplicate.
        const QString exe = s.world.mac.tempDir() + QStringLiteral("/procs/") + name;
        TestProcess::copyProgram(exe);
        // Each process is held through a unique_ptr, so the references handed out earlier stay
        // valid when the vector grows.
        m_processes.push_back(std::make_unique<TestProcess>(exe));
        return *m_processes.back();
    }
    void clickAt(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        // Aims at the horizontal centre but at most 20 below the top: an item 30 high is hit at
        // 15, one 200 high at 20. The point is mapped to scene coordinates because the mouse event
        // goes to the window.
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, std::min(item->height() / 2, 20.0)));
        QTest::mouseClick(&s.scene().window(), button, Qt::NoModifier, at.toPoint());
    }
    // Right-clicks a card and answers which menu items show.
    QStringList menuOf(const QString &card)
    {
        // The menu is left open on return, so the caller can click one of its entries next.
        clickAt(s.item(card), Qt::RightButton);
        EXPECT_TRUE(ShellScene::waitFor([&] { return s.scene().shown(QStringLiteral("showInFinder")) != nullptr; }));
        QTest::qWait(250); // the menu's entrance
        QStringList names;
        // Names are collected in this fixed order, so callers compare against a list in the same
        // order.
        for (const char *name : {"showInFinder", "removeFromList"}) {
            QQuickItem *entry = s.scene().shown(QString::fromLatin1(name));
            // An entry can be found and yet be collapsed, so it counts only when it has some
            // height.
            if (entry && entry->height() > 0)
                names << QString::fromLatin1(name);
        }
        return names;
    }

    // Declared before the processes, so it is destroyed after them: the temporary directory their
    // programs were copied to belongs to this scene's world.
    ShellScene s;

private:
    std::vector<std::unique_ptr<TestProcess>> m_processes;
};

} // namespace

// Checks each switch's starting value and position, then follows one click through the model, the
// view and the saved file.
TEST_F(BoostPageScene, OptionSwitchesSitBesideTheirRowsAndWriteTheModel)
{
    // The expected count comes from the model, so the check holds however many sample games the
    // simulated Mac has.
    EXPECT_EQ(text("gamesHeading"), QStringLiteral("Your games (%1)").arg(boost().games().size()));
    EXPECT_FALSE(shown("noGames"));
    const struct {
        const char *row;
        bool on;
    } rows[] = {{"throttleBackgroundApps", true}, {"throttleSystemJobs", true}, {"throttleAllOtherApps", false},
                {"keepAwake", true}};
    for (const auto &r : rows) {
        QQuickItem *row = s.item(QString::fromLatin1(r.row));
        QQuickItem *toggle = s.item(QString::fromLatin1(r.row) + QStringLiteral("/switch"));
        ASSERT_TRUE(row && toggle) << r.row;
        EXPECT_EQ(toggle->property("isOn").toBool(), r.on) << r.row;
        // The switch's centre is expressed in the row's own coordinates, so it can be compared
        // with half the row's height wherever the row sits on the page. In a row 60 high it must
        // lie between 29 and 31.
        const qreal middle = toggle->mapToItem(row, QPointF(0, toggle->height() / 2)).y();
        EXPECT_NEAR(middle, row->height() / 2, 1) << r.row;
    }
    ASSERT_TRUE(s.click(QStringLiteral("keepAwake/switch")));
    EXPECT_FALSE(boost().options().keepAwake);
    EXPECT_FALSE(s.item(QStringLiteral("keepAwake/switch"))->property("isOn").toBool());
    // The file is read straight after the click with no wait, so the model has to save as part of
    // handling the switch.
    QFile saved(Paths::file(QStringLiteral("boost.json")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The searched text has no space after the colon, so this also relies on the file being
    // written as compact JSON.
    EXPECT_TRUE(saved.readAll().contains("\"keepAwake\":false"));
}

// Runs one boost from start to end with real processes, checking the texts on the page against the
// scheduling band the system reports for the processes.
TEST_F(BoostPageScene, AGameIsBoostedFromItsCardAndEndedFromTheSessionCard)
{
    // Ending the boost has to bring processes back to the normal band, so the test is skipped
    // before it starts anything when it lacks the privilege.
    if (::geteuid() != 0)
        GTEST_SKIP() << "Linux lets only a privileged user take a process out of the idle class";
    // Two processes called Slack and one called Firefox: the status line counts processes and
    // gives 3, while the names line lists each name once, in sorted order.
    TestProcess &slack = process(QStringLiteral("Slack"));
    process(QStringLiteral("Slack"));
    TestProcess &firefox = process(QStringLiteral("Firefox"));
    EXPECT_TRUE(shown("sessionCard/idle"));

    ASSERT_TRUE(s.click(kStar + QStringLiteral("/boost")));
    // The session must exist as soon as the click returns; only the card that shows it is waited
    // for.
    ASSERT_TRUE(boost().session());
    ASSERT_TRUE(ShellScene::waitFor([&] { return shown("sessionCard/live"); }));
    EXPECT_EQ(text("sessionCard/liveTitle"), QStringLiteral("Boosting Star Courier"));
    QQuickItem *title = s.item(QStringLiteral("sessionCard/liveTitle"));
    EXPECT_FALSE(title->property("truncated").toBool()) << "the name fits beside the badge";
    // Only the beginning is compared, because the rest of the line includes the elapsed time.
    EXPECT_TRUE(text("sessionCard/status").startsWith(QStringLiteral("3 background apps slowed down · ")));
    EXPECT_EQ(text("sessionCard/names"), QStringLiteral("Firefox, Slack"));
    EXPECT_EQ(TestProcess::band(slack.pid()), "background");
    // Only the boosted game's card shows it; the others keep their Boost button.
    EXPECT_EQ(text(kStar + QStringLiteral("/statusTag")), QStringLiteral("Boosting"));
    EXPECT_TRUE(shown(kStar + QStringLiteral("/end")));
    EXPECT_FALSE(shown(kStar + QStringLiteral("/boost")));
    EXPECT_TRUE(shown(kFarm + QStringLiteral("/boost")));
    EXPECT_FALSE(shown(kFarm + QStringLiteral("/statusTag")));

    // The pid is copied now because the session is gone after the boost ends, and the game, which
    // keeps running, still has to be killed at the end of the test.
    const qint32 game = boost().session()->gamePid;
    ASSERT_TRUE(s.click(QStringLiteral("sessionCard/endBoost")));
    EXPECT_FALSE(boost().session());
    EXPECT_TRUE(shown("sessionCard/idle"));
    // The bands are read without a wait, so the processes must be back to normal by the time the
    // click on the end button returns.
    EXPECT_EQ(TestProcess::band(slack.pid()), "normal");
    EXPECT_EQ(TestProcess::band(firefox.pid()), "normal");
    // The newest history entry is expected at the front.
    EXPECT_EQ(s.app().history().first().kind, QStringLiteral("Boost ended"));
    // The game still runs, so its card says so.
    ASSERT_TRUE(ShellScene::waitFor([&] { return shown(kStar + QStringLiteral("/statusTag")); }));
    EXPECT_EQ(text(kStar + QStringLiteral("/statusTag")), QStringLiteral("Running"));
    EXPECT_TRUE(shown(kStar + QStringLiteral("/boost")));
    ::kill(game, SIGKILL);
}

// Refused paths come first, while nothing has been added, so the empty list and the missing
// settings file prove that they left no trace.
TEST_F(BoostPageScene, OnlyAnAddedGameCanBeRemovedAndOnlyABundleIsAdded)
{
    const QString notes = s.world.mac.path(QStringLiteral("/Applications/Notes Pad.app"));
    // An ordinary directory without the .app ending; it is created so that it is refused for what
    // it is and not for being absent.
    const QString plain = s.world.mac.tempDir() + QStringLiteral("/Not a bundle");
    QDir().mkpath(plain);
    boost().addGameAt(plain);
    // A path inside a real bundle is refused too; it is not replaced by the bundle around it.
    boost().addGameAt(s.world.mac.path(QStringLiteral("/Applications/Star Courier.app/Contents/Info.plist")));
    EXPECT_TRUE(boost().added().isEmpty());
    EXPECT_FALSE(QFile::exists(Paths::file(QStringLiteral("boost.json"))));

    // Taken before the addition, so the heading can be checked for exactly one more game.
    const qsizetype games = boost().games().size();
    // The bundle is given as a file URL in text form, while the refused paths above were plain
    // ones.
    boost().addGameAt(QUrl::fromLocalFile(notes).toString());
    const QString card = QStringLiteral("game-Notes Pad");
    ASSERT_TRUE(ShellScene::waitFor([&] { return shown(card); }));
    EXPECT_EQ(text(card + QStringLiteral("/sourceTag")), QStringLiteral("Added"));
    EXPECT_EQ(text("gamesHeading"), QStringLiteral("Your games (%1)").arg(games + 1));

    // Star Courier was found without being added by hand, so its menu must not offer removal.
    EXPECT_EQ(menuOf(kStar), QStringList{QStringLiteral("showInFinder")});
    // Uses the menu that menuOf() left open.
    clickAt(s.scene().shown(QStringLiteral("showInFinder")));
    ASSERT_TRUE(ShellScene::waitFor([&] { return !s.world.mac.state("opened").isEmpty(); }));
    // Compact output has no spaces, which the substring check below depends on.
    const QByteArray opened = QJsonDocument(s.world.mac.state(QStringLiteral("opened"))).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(opened.contains("\"kind\":\"reveal\"")) << opened.toStdString();
    QTest::qWait(100);

    EXPECT_EQ(menuOf(card), (QStringList{QStringLiteral("showInFinder"), QStringLiteral("removeFromList")}));
    clickAt(s.scene().shown(QStringLiteral("removeFromList")));
    ASSERT_TRUE(ShellScene::waitFor([&] { return !shown(card); }));
    EXPECT_TRUE(boost().added().isEmpty());
}

// Covers the three states of a page without games: idle and empty, scanning, and empty again.
TEST(BoostPageEmpty, WhileAScanRunsOnlyTheSpinnerShowsThenTheEmptyCard)
{
    // The games are removed by the setup callback, in the same argument the fixture above uses to
    // prepare its simulated Mac.
    ShellScene s(QByteArray(), false, &StoreWorld::removeGames);
    ASSERT_TRUE(s.open(QStringLiteral("boost")));
    BoostModel &boost = *s.app().boost();
    // Opening the page may already have a scan under way; it has to finish before the empty card
    // can be expected.
    ASSERT_TRUE(ShellScene::waitFor([&] { return !boost.scanning(); }));
    EXPECT_TRUE(s.item(QStringLiteral("noGames")) != nullptr);
    EXPECT_EQ(s.item(QStringLiteral("scanning")), nullptr);

    // The checks that follow do not wait, so the page must change to the spinner as soon as the
    // scan is started. The heading keeps its count of 0 meanwhile, and neither the empty card nor
    // the grid is there.
    boost.rescan();
    EXPECT_EQ(s.item(QStringLiteral("gamesHeading"))->property("text").toString(), QStringLiteral("Your games (0)"));
    EXPECT_NE(s.item(QStringLiteral("scanning")), nullptr);
    EXPECT_EQ(s.item(QStringLiteral("noGames")), nullptr);
    EXPECT_EQ(s.item(QStringLiteral("gameGrid")), nullptr);
    ASSERT_TRUE(ShellScene::waitFor([&] { return !boost.scanning(); }));
    EXPECT_NE(s.item(QStringLiteral("noGames")), nullptr);
}
