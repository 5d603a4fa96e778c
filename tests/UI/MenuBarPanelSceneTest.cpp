// The menu-bar panel over a store on a simulated Mac: its boost section and its
// buttons, drawn in both themes.
#include "QmlScene.h"
#include "StoreWorld.h"

#include "BoostModel.h"
#include "Theme.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The tests load this scene with a real AppModel as `app`, drive it with synthesised clicks and
// keys, then compare the items on show with the model behind them. The two requests the panel
// makes of its host are appended to `calls` on the root, so a test can check which came and in
// what order. Scanning, menus and layout finish later than the call that starts them, so the tests
// wait on a condition, and a scan has to be over before a scene is built on its result.
const QByteArray kPanel = R"(
    Item {
        id: root
        property AppModel app
        property var calls: []
        width: 300
        height: 420
        MenuBarPanel {
            objectName: "panel"
            width: 300
            height: implicitHeight
            app: root.app
            sampler: root.app.sampler
            boost: root.app.boost
            onOpenRequested: root.calls = root.calls.concat(["openMain"])
            onQuitRequested: root.calls = root.calls.concat(["terminate"])
        }
    })";

// Finds the item by object name and sends the click to its centre in scene coordinates. The
// position is read once, so the item has to be at rest by then. A failed ASSERT returns from this
// helper, not from the test that called it.
void click(QmlScene &scene, const QString &name)
{
    QQuickItem *item = scene.shown(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&scene.window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

} // namespace

TEST(MenuBarPanelScene, QuickBoostAndTheWaysBackToTheWindow)
{
    StoreWorld world;
    world.mac.setState(QStringLiteral("ps"), {{"onlyThisMac", true}});
    AppModel &app = world.store();
    BoostModel &boost = *app.boost();
    // Whether the menu is enabled depends on the games found, so the scan must be over before the
    // scene is looked at.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !boost.scanning(); }));
    QmlScene scene(kPanel, {{QStringLiteral("app"), QVariant::fromValue(&app)}}, QSize(300, 420));
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    ASSERT_NE(scene.shown("gauge-Ping"), nullptr);
    EXPECT_TRUE(scene.shown("boostMenu")->isEnabled());
    EXPECT_EQ(scene.shown("boostRow"), nullptr);

    // The menu lists the games; choosing one boosts it and the session row replaces the menu.
    click(scene, "boostMenu");
    ASSERT_TRUE(StoreWorld::waitFor([&] { return scene.shown("boostGame-Tiny Farm") != nullptr; }));
    // The row already counts as shown here, but `click` reads its position a single time, so it
    // needs a moment to come to rest.
    QTest::qWait(250);
    click(scene, "boostGame-Tiny Farm");
    ASSERT_TRUE(StoreWorld::waitFor([&] { return boost.session().has_value(); }));
    // Copied out now because the session is gone after endBoost, while the process still has to be
    // killed at the end.
    const qint32 game = boost.session()->gamePid;
    EXPECT_EQ(scene.shown("boostMenu"), nullptr);
    EXPECT_EQ(scene.shown("boostTitle")->property("text").toString(), QStringLiteral("Boosting Tiny Farm"));
    // The last digit of the time is left open, so the text matches from 0:00:00 to 0:00:09 of the
    // session.
    EXPECT_TRUE(scene.shown("boostLine")->property("text").toString().startsWith(QStringLiteral("0 apps slowed · 0:00:0")));
    click(scene, "endBoost");
    // Checked without a wait: the click is expected to end the session before it returns.
    EXPECT_FALSE(boost.session());
    EXPECT_NE(scene.shown("boostMenu"), nullptr);
    ::kill(game, SIGKILL);

    // Ask Zor opens the window as Open Zorvek does, with the assistant's panel.
    click(scene, "openZorvek");
    // Shows that the plain open button leaves the assistant closed, so the true below must come
    // from the askZor click.
    EXPECT_FALSE(app.zorOpen());
    click(scene, "askZor");
    EXPECT_TRUE(app.zorOpen());
    click(scene, "quit");
    // Both openZorvek and askZor request the window, hence two entries before the quit.
    EXPECT_EQ(scene.root()->property("calls").toStringList(),
              (QStringList{"openMain", "openMain", "terminate"}));
}

TEST(MenuBarPanelScene, WithoutGamesTheBoostMenuIsOffAndThePanelDrawsInBothThemes)
{
    StoreWorld world;
    // The games go before store() is first called, so the model's scan finds none.
    StoreWorld::removeGames(world.mac);
    AppModel &app = world.store();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !app.boost()->scanning(); }));
    for (const char *theme : {"dark", "extreme"}) {
        app.setTheme(QString::fromLatin1(theme));
        // A new scene for each theme, built after the theme is set.
        QmlScene scene(kPanel, {{QStringLiteral("app"), QVariant::fromValue(&app)}}, QSize(300, 420));
        ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
        QQuickItem *menu = scene.shown("boostMenu");
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isEnabled());
        // The picture below is grabbed once, with no retry, so the drawing must have settled by
        // then.
        QTest::qWait(600);
        const QImage picture = scene.window().grabWindow();
        if (const QByteArray out = qgetenv("ZORVEK_PANEL_OUT"); !out.isEmpty())
            picture.save(QString::fromLocal8Bit(out) + QStringLiteral("/panel-%1.png").arg(QLatin1String(theme)));
        // The CPU bar and the primary button are drawn in the theme's accent.
        const QColor accent = Theme::role(Palette::accent);
        // Counts exact matches of the accent. Blended edge pixels do not count, so more than 100
        // hits need some solid area: a filled 10 by 11 patch, 110 pixels, would do.
        int lit = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                lit += QColor(picture.pixel(x, y)) == accent;
        EXPECT_GT(lit, 100) << theme;
    }
    // The loop ends on the extreme theme; this puts dark back.
    app.setTheme(QStringLiteral("dark"));
}

// The games menu opens in the panel, which grows to hold all of it, drawn in the
// design system's colours and font in both themes; Escape closes it.
TEST(MenuBarPanelScene, TheGamesMenuIsDrawnWholeInThePanelsOwnLook)
{
    StoreWorld world;
    AppModel &app = world.store();
    // A finished scan is not enough here: `games().first()` below needs a list that is not empty.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !app.boost()->scanning() && !app.boost()->games().isEmpty(); }));
    for (const char *theme : {"dark", "extreme"}) {
        app.setTheme(QString::fromLatin1(theme));
        // 900 high instead of 420, which leaves the panel room to grow when the menu opens.
        QmlScene scene(kPanel, {{QStringLiteral("app"), QVariant::fromValue(&app)}}, QSize(300, 900));
        ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
        QQuickItem *panel = scene.shown("panel");
        // The height before the click is the baseline for both the growth and the return after
        // Escape.
        const qreal closed = panel->height();
        click(scene, "boostMenu");
        QQuickItem *menu = nullptr;
        ASSERT_TRUE(StoreWorld::waitFor([&] { return (menu = scene.shown("boostGames")) != nullptr; })) << theme;
        // The growth must cover the whole menu: with a closed height of 400 and a menu of 200, the
        // panel has to reach 600.
        ASSERT_TRUE(StoreWorld::waitFor([&] { return panel->height() >= closed + menu->height(); })) << theme;
        QTest::qWait(100);
        const QRectF inPanel = menu->mapRectToItem(panel, QRectF(0, 0, menu->width(), menu->height()));
        EXPECT_GE(inPanel.top(), 0);
        EXPECT_LE(inPanel.bottom(), panel->height());

        const QString first = app.boost()->games().first().name;
        QQuickItem *name = scene.shown("boostGame-" + first);
        ASSERT_NE(name, nullptr);
        // findChild follows QObject parents, not the visual tree, so the label has to be an object
        // child of its row.
        name = name->findChild<QQuickItem *>(QStringLiteral("name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->property("text").toString(), first);
        EXPECT_EQ(name->property("font").value<QFont>().family(), QStringLiteral("IBM Plex Sans"));
        EXPECT_EQ(name->property("color").value<QColor>(), Theme::role(Palette::text));
        // Its surface is the theme's field colour, edged in the theme's border.
        const QImage picture = scene.window().grabWindow();
        // Near the right edge at half height. The point must fall on bare surface, since a pixel
        // of text or border has another colour.
        const QPointF inside = menu->mapToScene(QPointF(menu->width() - 12, menu->height() / 2));
        EXPECT_EQ(QColor(picture.pixel(inside.toPoint())), Theme::role(Palette::field)) << theme;
        if (const QByteArray out = qgetenv("ZORVEK_PANEL_OUT"); !out.isEmpty())
            picture.save(QString::fromLocal8Bit(out) + QStringLiteral("/panel-menu-%1.png").arg(QLatin1String(theme)));

        QTest::keyClick(&scene.window(), Qt::Key_Escape);
        // The panel has to return to exactly its earlier height, not merely shrink.
        EXPECT_TRUE(StoreWorld::waitFor([&] { return scene.shown("boostGames") == nullptr && panel->height() == closed; }))
            << theme;
    }
    app.setTheme(QStringLiteral("dark"));
}
