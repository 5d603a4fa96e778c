// The graphical application's scenes and delegate, driven in this process as the
// desktop would drive them, and read back from the platform layer's state.
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "AppDelegate.h"
#include "AppSettings.h"
#include "MainWindowScene.h"
#include "MenuBarExtra.h"
#include "MenuBarLabel.h"
#include "MenuBarState.h"
#include "SceneEngine.h"
#include "Store/AppModel.h"
#include "ZorvekApp.h"

#include "Platform/Application.h"
#include "Platform/GameControllers.h"
#include "Platform/SingleInstance.h"

#include "BoostModel.h"
#include "ControllerModel.h"
#include "TestProcess.h"

#include "Boost/BoostSession.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

using Policy = Application::Policy;

// Runs the event loop for a while: queued closes, deletions and rebuilds happen.
void settle(int ms = 50)
{
    // The body runs once even for `settle(0)`, as the time is checked at the end.
    // `processEvents()` returns as soon as nothing is pending, so the loop polls until `ms` has
    // passed, and timers that fall due in that span still fire.
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // `processEvents()` leaves `deleteLater()` requests queued when no `exec()` loop is
        // running, as in a test body. Without this line closed windows and replaced views would
        // stay alive, and the checks that they are gone would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

// "menuBar" as stored: absent, a truth value, or a text (which counts as on).
void storeMenuBar(const std::optional<QVariant> &value)
{
    // `std::nullopt` removes the key, which is not the same as storing false: absent counts as on.
    // A failed ASSERT_TRUE leaves this helper, not the test that called it.
    if (value)
        ASSERT_TRUE(AppSettings::setValue(QStringLiteral("menuBar"), *value));
    else
        AppSettings::remove(QStringLiteral("menuBar"));
}

class Scene : public ::testing::Test
{
protected:
    // Qt must not quit by itself when a test closes the last window; the tests read that decision
    // from `Application::terminating()`. The members are built before this body runs, so `qapp`
    // already exists.
    Scene() { qapp.setQuitOnLastWindowClosed(false); }
    ~Scene() override
    {
        // Tests that build a bare AppDelegate or only draw a label never call `launch()`, so there
        // is no application to take down and the waits on the shared model are skipped.
        if (!m_app)
            return;
        // Destroyed here rather than with the other members, so that the waits below come after
        // the application is gone but while `qapp` and `mac` still live.
        m_app.reset();
        // The store's start-up work runs on in the background; it must not outlive
        // the simulated Mac it works on.
        AppModel::shared()->waitForEngine();
        AppModel::shared()->waitForBackground();
    }

    // The application as the process entry starts it, with both scenes built.
    ZorvekApp &launch()
    {
        // The fixture owns the application, and the reference stays good until the fixture's
        // destructor. Call it once per test: a second call would build the new application before
        // the assignment destroys the old one. Settings that should hold from the start are stored
        // before this call.
        m_app = std::make_unique<ZorvekApp>();
        m_app->launch();
        return *m_app;
    }

    // The view the window's root now hosts.
    static QQuickItem *rootView(QQuickWindow *window)
    {
        // The "themedRoot" item stays while its "current" view is swapped on a theme change, so
        // ask again after one instead of keeping the pointer. Null when the window has no such
        // host or the host shows nothing.
        auto *themed = window->findChild<QQuickItem *>(QStringLiteral("themedRoot"));
        return themed ? themed->property("current").value<QQuickItem *>() : nullptr;
    }

    // The first item under `from` with that object name.
    static QQuickItem *findItem(QQuickItem *from, const QString &name)
    {
        // Depth first, and `from` itself is not tested. It walks `childItems()`, the visual tree,
        // because items made by a Repeater or Loader need not be QObject children of the item that
        // shows them, and `findChild()` could miss them.
        for (QQuickItem *child : from->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    // The order of these members matters: they are built from the top and destroyed from the
    // bottom, so the simulated Mac is there before QApplication starts and until after it ends.
    SimMac mac;
    // QApplication keeps a reference to `argc` and the pointer `argv`, so both are members
    // declared ahead of `qapp` and outlive it. `name` is an array because `argv` needs writable
    // characters.
    int argc = 1;
    char name[8] = "scenes";
    char *argv[1] = {name};
    QApplication qapp{argc, argv};

private:
    std::unique_ptr<ZorvekApp> m_app;
};

// Closing the window with the menu-bar mode on or off.
class SceneClose : public Scene, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_F(Scene, DelegateQuitsWithTheLastWindowOnlyWhenTheMenuBarModeIsOff)
{
    struct Case { std::optional<QVariant> stored; bool terminates; };
    // Of these, just a stored false ends the application. The text "no" counts as on like any
    // other text, and the absent case needs a real default, since an invalid QVariant would
    // convert to false.
    const QList<Case> cases = {
        {std::nullopt, false},
        {true, false},
        {false, true},
        {QStringLiteral("no"), false},
    };
    // One delegate serves all the cases and is built before the first value is stored, so it has
    // to read the setting at the time of the question.
    AppDelegate delegate;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->toString().toStdString() : "absent");
        storeMenuBar(c.stored);
        EXPECT_EQ(delegate.applicationShouldTerminateAfterLastWindowClosed(), c.terminates);
    }
}

TEST_F(Scene, DelegateMakesTheApplicationRegularAtLaunchAndReopen)
{
    AppDelegate delegate;
    Application &app = Application::shared();
    // Starts from a policy other than the expected one, so that `regular` can only come from the
    // delegate's call.
    app.setPolicy(Policy::prohibited);
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(app.policy(), Policy::regular);
    EXPECT_EQ(app.activations(), 1);

    for (bool visible : {false, true}) {
        // Reset on both passes, or the second would pass on the policy left by the first. The
        // answer and the policy are the same with and without a visible window.
        app.setPolicy(Policy::accessory);
        EXPECT_TRUE(delegate.applicationShouldHandleReopen(visible));
        EXPECT_EQ(app.policy(), Policy::regular);
    }
}

TEST_F(Scene, MenuBarStateWritesTheSettingOnlyOnAChange)
{
    MenuBarState *state = launch().menuBar();
    ASSERT_TRUE(state->value()) << "absent counts as on";
    QSignalSpy changes(state, &MenuBarState::valueChanged);

    state->setValue(true);
    // The state already reads true by default. Writing it out would turn "absent" into an explicit
    // choice.
    EXPECT_FALSE(AppSettings::value(QStringLiteral("menuBar")).isValid()) << "the same value stores nothing";
    EXPECT_EQ(changes.count(), 0);

    state->setValue(false);
    EXPECT_EQ(AppSettings::value(QStringLiteral("menuBar")), QVariant(false));
    EXPECT_EQ(changes.count(), 1);

    // Written behind its back: setting the value it holds leaves the store alone.
    ASSERT_TRUE(AppSettings::setValue(QStringLiteral("menuBar"), QStringLiteral("mark")));
    // The state holds false while the store now holds a text that counts as on. The comparison is
    // with the held value, so false against false writes nothing and the signal count stays at 1.
    state->setValue(false);
    EXPECT_EQ(AppSettings::value(QStringLiteral("menuBar")), QVariant(QStringLiteral("mark")));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(Scene, LaunchOpensTheMainWindowAndTheMenuBarItem)
{
    ZorvekApp &app = launch();
    QQuickWindow *window = app.mainWindow().window();
    ASSERT_NE(window, nullptr) << app.mainWindow().error().toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), "Zorvek");
    EXPECT_EQ(window->size(), QSize(1440, 900));
    EXPECT_EQ(window->minimumSize(), QSize(1200, 780));
    QQuickItem *root = rootView(window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("app").value<QObject *>(), app.model());
    EXPECT_EQ(root->property("splash"), QVariant(true));
    // The fixture's destructor waits on `AppModel::shared()` after the application is destroyed,
    // which helps only if that is the very model the application uses.
    EXPECT_EQ(app.model(), AppModel::shared());
    EXPECT_EQ(app.menuBar(), app.model()->menuBar());
    EXPECT_EQ(Application::shared().policy(), Policy::regular);
    EXPECT_TRUE(app.menuBarExtra().shown());
    // The label: the CPU load, and the hottest temperature where there is one.
    EXPECT_TRUE(QRegularExpression("^\\d+%( \\d+°)?$").match(app.menuBarExtra().toolTip()).hasMatch())
        << app.menuBarExtra().toolTip().toStdString();
    // The symbol alone is 16 wide, as TheLabelIsDrawnIntoTheItemsIcon checks, so a wider icon must
    // hold text as well.
    EXPECT_GT(app.menuBarExtra().icon().deviceIndependentSize().width(), 16) << "the symbol and the text";
}

TEST_F(Scene, AskZorFromThePanelBringsBackTheWindowWithTheAssistant)
{
    ZorvekApp &app = launch();
    app.mainWindow().window()->close();
    // The window goes away through queued events, so its absence can be checked only after the
    // loop has run.
    settle();
    EXPECT_FALSE(app.mainWindow().hasVisibleWindow());
    app.menuBarExtra().togglePanel();
    QQuickWindow *panel = app.menuBarExtra().panel();
    ASSERT_NE(panel, nullptr);
    // Gives the panel time to be laid out; the click position below is computed from the item's
    // final place and size.
    settle(200);
    QQuickItem *ask = nullptr;
    // A `std::function` and not `auto`, because the lambda calls itself through the captured name.
    std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *from) -> QQuickItem * {
        for (QQuickItem *child : from->childItems()) {
            if (child->objectName() == QLatin1String("askZor"))
                return child;
            if (QQuickItem *found = find(child))
                return found;
        }
        return nullptr;
    };
    ask = find(panel->contentItem());
    ASSERT_NE(ask, nullptr);
    // The click goes to the window, so the item's centre is mapped from its own coordinates to the
    // scene's. An item of 40 by 20 placed at (100, 60) is clicked at (120, 70).
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier,
                      ask->mapToScene(QPointF(ask->width() / 2, ask->height() / 2)).toPoint());
    settle();
    EXPECT_TRUE(app.mainWindow().hasVisibleWindow());
    EXPECT_EQ(Application::shared().policy(), Policy::regular);
    EXPECT_TRUE(app.model()->zorOpen());
}

TEST_F(Scene, TheGamesMenuOpensInsideThePanelsWindowWhichStaysOnTheScreen)
{
    ZorvekApp &app = launch();
    BoostModel &boost = *app.model()->boost();
    // Both conditions are needed: a list still being scanned could change under the row checks,
    // and an empty one would let the loop over the games pass without checking anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boost.scanning() && !boost.games().isEmpty(); }, 20000));
    app.menuBarExtra().togglePanel();
    QQuickWindow *panel = app.menuBarExtra().panel();
    ASSERT_NE(panel, nullptr);
    settle(200);
    const QRect area = panel->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(panel->geometry()));
    // The height to compare with twice: the window must grow beyond it when the menu opens and
    // return to exactly this value when it closes.
    const int closed = panel->height();

    QQuickItem *menu = findItem(panel->contentItem(), QStringLiteral("boostMenu"));
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier,
                      menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->height() > closed; }, 5000));
    settle(100);
    EXPECT_TRUE(area.contains(panel->geometry()));
    // Every game's row lies inside the window, in the panel's own look.
    QQuickItem *games = findItem(panel->contentItem(), QStringLiteral("boostGames"));
    ASSERT_NE(games, nullptr);
    // The list's lower edge, y = height in its own coordinates, mapped to the window. A menu that
    // ran past the window would be cut off there.
    EXPECT_LE(games->mapToScene(QPointF(0, games->height())).y(), panel->height());
    for (const GameEntry &game : boost.games()) {
        QQuickItem *row = findItem(panel->contentItem(), QStringLiteral("boostGame-") + game.name);
        ASSERT_NE(row, nullptr) << game.name.toStdString();
        const QRectF at = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        EXPECT_GE(at.top(), 0) << game.name.toStdString();
        EXPECT_LE(at.bottom(), panel->height()) << game.name.toStdString();
        EXPECT_LE(at.right(), panel->width()) << game.name.toStdString();
    }
    // Closed again, the window is as small as before.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier,
                      menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->height() == closed; }, 5000));
}

TEST_F(Scene, QuittingDuringABoostPutsTheSlowedProcessesBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Linux lets only a privileged user take a process out of the idle class";
    mac.setState(QStringLiteral("ps"), {{"onlyThisMac", true}});
    const QString exe = mac.tempDir() + QStringLiteral("/procs/Slack");
    // The program has to exist at this path before the TestProcess on the next line can start it.
    TestProcess::copyProgram(exe);
    TestProcess slack(exe);
    ZorvekApp &app = launch();
    BoostModel &boost = *app.model()->boost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boost.scanning(); }, 20000));
    boost.boost(mac.path(QStringLiteral("/Applications/Star Courier.app")));
    ASSERT_TRUE(boost.session());
    // Taken now because the session is gone after `terminate()`, and the game's process is still
    // to be killed at the end.
    const qint32 game = boost.session()->gamePid;
    EXPECT_EQ(TestProcess::band(slack.pid()), "background");

    // No `settle()` follows: the slowed process must be back in its normal band and the state file
    // removed by the time `terminate()` returns, as nothing can be relied on to run afterwards.
    app.terminate();
    EXPECT_TRUE(Application::shared().terminating());
    EXPECT_FALSE(boost.session());
    EXPECT_EQ(TestProcess::band(slack.pid()), "normal");
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    EXPECT_EQ(app.model()->history().first().kind, QStringLiteral("Boost ended"));
    ::kill(game, SIGKILL);
}

TEST_P(SceneClose, ClosingTheWindowFollowsTheMenuBarMode)
{
    const bool menuBar = GetParam();
    // Stored before `launch()`, so the application starts in the mode under test.
    storeMenuBar(menuBar);
    ZorvekApp &app = launch();
    ASSERT_NE(app.mainWindow().window(), nullptr);
    app.mainWindow().window()->close();
    settle();
    EXPECT_EQ(app.mainWindow().window(), nullptr) << "a closed window is gone with its views";
    // With the mode on, the application goes on as an accessory with its menu bar item. With it
    // off, the policy stays `regular` from the launch, the application terminates and there is no
    // item.
    EXPECT_EQ(Application::shared().policy(), menuBar ? Policy::accessory : Policy::regular);
    EXPECT_EQ(Application::shared().terminating(), !menuBar);
    EXPECT_EQ(app.menuBarExtra().shown(), menuBar);
}

TEST_F(Scene, AWindowOpenedAfterTheClosedOnesSceneWasGivenBackIsWhole)
{
    ZorvekApp &app = launch();
    app.mainWindow().window()->close();
    // Past the moment the closed window's scene is handed back.
    settle(2500);
    app.mainWindow().open();
    settle();
    ASSERT_NE(app.mainWindow().window(), nullptr);
    EXPECT_TRUE(app.mainWindow().error().isEmpty()) << qPrintable(app.mainWindow().error());
    std::function<bool(QQuickItem *)> hasSidebar = [&](QQuickItem *from) {
        for (QQuickItem *child : from->childItems())
            if (child->objectName() == QLatin1String("sidebar") || hasSidebar(child))
                return true;
        return false;
    };
    EXPECT_TRUE(hasSidebar(app.mainWindow().window()->contentItem()));
}

TEST_F(Scene, InTheMenuBarTheClosedWindowsSceneIsGoneUntilOpenZorvekBringsItBack)
{
    storeMenuBar(true);
    ZorvekApp &app = launch();
    // Leaves the start page, so that finding "page-health" later shows that the page was
    // remembered by the model and not by the destroyed views.
    app.model()->open(QStringLiteral("health"));
    settle();
    QSignalSpy released(&app.engines(), &SceneEngine::released);
    app.mainWindow().window()->close();
    // `wait()` counts emissions made after it begins, so the scene must be released later from the
    // event loop, not inside `close()`.
    ASSERT_TRUE(released.wait(5000));
    EXPECT_FALSE(app.engines().alive()) << "no window is left, nor its engine";
    EXPECT_EQ(app.menuBarExtra().panel(), nullptr);
    EXPECT_TRUE(app.model()->controllers()->source().paused()) << "no window shows the controllers";
    // The label lives on without a scene.
    EXPECT_TRUE(QRegularExpression("^\\d+%( \\d+°)?$").match(app.menuBarExtra().toolTip()).hasMatch());

    app.menuBarExtra().togglePanel();
    QQuickWindow *panel = app.menuBarExtra().panel();
    ASSERT_NE(panel, nullptr);
    // Opening the panel is enough to bring an engine back; the main window is still closed here.
    EXPECT_TRUE(app.engines().alive());
    settle(200);
    QQuickItem *open = findItem(panel->contentItem(), QStringLiteral("openZorvek"));
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier,
                      open->mapToScene(QPointF(open->width() / 2, open->height() / 2)).toPoint());
    settle();
    QQuickWindow *window = app.mainWindow().window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(app.mainWindow().error().isEmpty()) << qPrintable(app.mainWindow().error());
    EXPECT_EQ(Application::shared().policy(), Policy::regular);
    EXPECT_NE(findItem(window->contentItem(), QStringLiteral("sidebar")), nullptr);
    EXPECT_NE(findItem(window->contentItem(), QStringLiteral("page-health")), nullptr) << "the page it was left on";
    EXPECT_FALSE(app.model()->controllers()->source().paused());

    // A panel put away keeps no scene; the window keeps the engine.
    if (app.menuBarExtra().panel())
        app.menuBarExtra().panel()->hide();
    settle(1500);
    EXPECT_EQ(app.menuBarExtra().panel(), nullptr);
    // Window and panel share the engine, so releasing the panel must not take it down while the
    // window is open.
    EXPECT_TRUE(app.engines().alive());
    EXPECT_TRUE(window->isVisible());
}

// `Bool()` yields false and then true; the generator makes the test names end in "/Off" and "/On"
// instead of "/0" and "/1".
INSTANTIATE_TEST_SUITE_P(MenuBarMode, SceneClose, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "On" : "Off"; });

TEST_F(Scene, ASecondStartReopensTheRunningWindow)
{
    SingleInstance instance(ZorvekApp::instanceName());
    // Claimed before the second process starts, so that process finds an instance already running
    // and hands over to it.
    ASSERT_TRUE(instance.claim());
    ZorvekApp &app = launch();
    QObject::connect(&instance, &SingleInstance::reopenRequested, &app, &ZorvekApp::reopen);
    QQuickWindow *first = app.mainWindow().window();
    ASSERT_NE(first, nullptr);
    // Differs from the default 1440 by 900, so a window merely opened anew would be noticed, and
    // stays above the minimum of 1200 by 780, so the size is not adjusted.
    first->setGeometry(QRect(40, 50, 1300, 800));
    first->close();
    settle();
    // Nothing is stored, so the mode is on and the closed window leaves the application running,
    // which the reopening depends on.
    ASSERT_EQ(Application::shared().policy(), Policy::accessory);

    // The program started again, as a user would start it.
    QProcess second;
    second.start(QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), {});
    QSignalSpy reopened(&instance, &SingleInstance::reopenRequested);
    // This wait comes before `waitForFinished()` because it runs the event loop, which lets this
    // process react to the second start; `waitForFinished()` blocks without running one.
    EXPECT_TRUE(reopened.wait(10000));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    QQuickWindow *again = app.mainWindow().window();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->geometry(), QRect(40, 50, 1300, 800)) << "it comes back where it was";
    EXPECT_EQ(Application::shared().policy(), Policy::regular);
    EXPECT_FALSE(Application::shared().terminating());
}

TEST_F(Scene, AThemeChangeRebuildsTheViewsInTheSameWindow)
{
    ZorvekApp &app = launch();
    QQuickWindow *window = app.mainWindow().window();
    ASSERT_NE(window, nullptr);
    app.menuBarExtra().togglePanel();
    QQuickWindow *panel = app.menuBarExtra().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), 300);
    auto *panelHost = panel->findChild<QQuickItem *>(QStringLiteral("themedPanel"));
    ASSERT_NE(panelHost, nullptr);

    const QRect geometry = window->geometry();
    // A QPointer turns null when its item is deleted. That proves the old views were destroyed and
    // not just hidden, and avoids comparing against a dangling pointer.
    QPointer<QQuickItem> root = rootView(window);
    QPointer<QQuickItem> panelView = panelHost->property("current").value<QQuickItem *>();
    ASSERT_TRUE(root && panelView);
    app.model()->setTheme(QStringLiteral("extreme"));
    // Also delivers the deferred deletions, without which the old views could still exist at the
    // checks below.
    settle();

    EXPECT_EQ(app.mainWindow().window(), window);
    EXPECT_EQ(window->geometry(), geometry);
    EXPECT_TRUE(root.isNull()) << "the old root view is gone";
    QQuickItem *rebuilt = rootView(window);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->property("splash"), QVariant(true));
    EXPECT_TRUE(panelView.isNull());
    EXPECT_NE(panelHost->property("current").value<QQuickItem *>(), nullptr);

    app.menuBarExtra().togglePanel();
    // Checked at once, without `settle()`: a hidden panel is deleted after a while, and `panel`
    // would then point at nothing.
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(Scene, TheMenuBarItemFollowsTheMode)
{
    ZorvekApp &app = launch();
    MenuBarExtra &extra = app.menuBarExtra();
    ASSERT_TRUE(extra.inserted());
    ASSERT_TRUE(extra.shown());

    // Settings switches the mode off, then the user puts the item back.
    app.menuBar()->setValue(false);
    // Read straight after the change: the item follows the setting within the call, with no event
    // loop run in between.
    EXPECT_FALSE(extra.shown());
    extra.setInserted(true);
    // The link works both ways: putting the item back also turns the stored mode on again.
    EXPECT_TRUE(extra.shown());
    EXPECT_EQ(AppSettings::value(QStringLiteral("menuBar")), QVariant(true));

    // The user removes the item: the mode goes off, and the last window then quits.
    extra.setInserted(false);
    EXPECT_FALSE(app.menuBar()->value());
    EXPECT_EQ(AppSettings::value(QStringLiteral("menuBar")), QVariant(false));
    app.mainWindow().window()->close();
    settle();
    EXPECT_TRUE(Application::shared().terminating());
}

TEST_F(Scene, TheLabelIsDrawnIntoTheItemsIcon)
{
    const QImage symbolOnly = MenuBarLabel::draw("bolt.horizontal.circle.fill", QString(), 2);
    // Drawn at scale 2, so 32 by 44 pixels make an icon of 16 by 22 in device-independent units.
    EXPECT_EQ(symbolOnly.size(), QSize(32, 44));
    EXPECT_EQ(symbolOnly.deviceIndependentSize(), QSizeF(16, 22));
    const QImage withText = MenuBarLabel::draw("bolt.horizontal.circle.fill", "23% 54°", 2);
    EXPECT_EQ(withText.height(), 44);
    // 40 pixels at scale 2 are 20 units, the least room the text must add beside the symbol.
    EXPECT_GT(withText.width(), symbolOnly.width() + 40);
    // White where the symbol is drawn, transparent around it.
    EXPECT_EQ(qAlpha(symbolOnly.pixel(0, 0)), 0);
    // Counts pixels that are nearly opaque and bright, each comparison adding 0 or 1; faint
    // antialiased edges are left out. More than 50 of the 32 × 44 = 1408 pixels must qualify, so
    // an empty picture fails.
    int lit = 0;
    for (int y = 0; y < symbolOnly.height(); ++y)
        for (int x = 0; x < symbolOnly.width(); ++x)
            lit += qAlpha(symbolOnly.pixel(x, y)) > 200 && qRed(symbolOnly.pixel(x, y)) > 200;
    EXPECT_GT(lit, 50);
}
