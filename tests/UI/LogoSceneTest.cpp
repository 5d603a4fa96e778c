/*
 * Renders the logo and its mark in an offscreen-sized QML scene and checks both the item
 * properties and the pixels that come out. A fixture sets up the simulated machine and the
 * application, then each test loads its own scene, waits for frames where it needs them, and grabs
 * the window. Sample points are worked out from the mark's proportions, 276 wide to 174.5 high, so
 * a change to the logo's layout means changing that arithmetic too. Two tests compare states
 * within one scene, before and after a single property changes.
 */
#include "Brand/LogoGeometry.h"
#include "Brand/LogoTimeline.h"
#include "Brand/VectorShape.h"
#include "QmlScene.h"

#include "support/SimMac.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Allows each channel to be off by two for rendering and rounding; alpha is not compared.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

// The member order matters: mac is built before app and destroyed after it, so the application
// lives entirely within the simulated machine.
class LogoScene : public testing::Test
{
protected:
    SimMac mac;
    GuiApp app;

    // Writes the preference through the simulated defaults tool. The test calls it before it
    // builds its scene, so the logo starts with the value in place. It returns void because
    // ASSERT_EQ needs that.
    void animations(const char *value)
    {
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "-string", value}).status, 0);
    }
};

} // namespace

TEST_F(LogoScene, MotionOffShowsBothRowsCompleteAndNeverSweeps)
{
    animations("off");
    QmlScene scene("AnimatedLogo { markWidth: 276 }", {400, 400});
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    const QQuickItem *logo = scene.root();
    const auto *timeline = scene.get("", "timeline").value<LogoTimeline *>();
    ASSERT_TRUE(timeline);
    EXPECT_FALSE(timeline->running());
    EXPECT_EQ(timeline->glow(), 1);
    EXPECT_EQ(timeline->halo(), 0.55);
    EXPECT_EQ(timeline->sheen(), -300);
    EXPECT_EQ(timeline->barIn(), (QList<bool>{true, true, true}));
    EXPECT_EQ(timeline->letterIn(), QList<bool>(6, true));

    // The mark (276 wide, 174.5 high) is drawn in place, above the letters.
    scene.window().setColor(Qt::black);
    const QImage image = scene.window().grabWindow();
    // The logo is centred in its item: the mark starts 138, half its width, left of the middle,
    // and half of the spare height down.
    const QPointF markTop(logo->width() / 2 - 138, (logo->height() - logo->implicitHeight()) / 2);
    const auto at = [&](double x, double y) { return image.pixelColor(int(markTop.x() + x), int(markTop.y() + y)); };
    EXPECT_TRUE(near(at(40, 60), QColor(0x8E, 0xF0, 0x12)));   // left bar, in the accent
    EXPECT_TRUE(near(at(220, 120), Qt::white));                 // right bar
    // "Z" of the wordmark: its top bar, white, in the row below the mark.
    const double wordTop = 174.5 + 0.2 * 276;
    // The word is 1.34 times as wide as the mark, so it starts left of it: 138 - 184.92 = -46.92.
    // The sample 40 further right is at -6.92, still left of the mark.
    const double wordLeft = 138 - 1.34 * 276 / 2;
    EXPECT_TRUE(near(at(wordLeft + 40, wordTop + 4), Qt::white));
}

TEST_F(LogoScene, MarkGlowCopiesFollowTheGlowCappedAtOne)
{
    struct Case
    {
        double glow;
        double tight, wide;
        bool shown;
    };
    // The opacities grow with the glow, by 0.65 for the tight copy and 0.5 for the wide one, up to
    // 1. At glow 2 the tight copy would reach 1.3 and is capped, while the wide one just arrives
    // at 1.
    const Case cases[] = {{0, 0, 0, false}, {1, 0.65, 0.5, true}, {2, 1, 1, true}};
    for (const Case &c : cases) {
        QmlScene scene("ZorvekMark { width: 276; height: 174.5; glow: " + QByteArray::number(c.glow) + " }", {300, 200});
        ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
        const auto *tight = qobject_cast<QQuickItem *>(scene.find("tightGlow"));
        const auto *wide = qobject_cast<QQuickItem *>(scene.find("wideGlow"));
        ASSERT_TRUE(tight && wide);
        EXPECT_NEAR(tight->opacity(), c.tight, 1e-9) << c.glow;
        EXPECT_NEAR(wide->opacity(), c.wide, 1e-9) << c.glow;
        // Without glow the copies must be invisible to the scene, not merely drawn at zero
        // opacity.
        EXPECT_EQ(tight->isVisible(), c.shown);
        EXPECT_EQ(wide->isVisible(), c.shown);
    }
}

TEST_F(LogoScene, TheMarksHaloReachesBeyondItsFrameAndIsDrawnAgainOnlyWhenItChanges)
{
    // A spinning square keeps frames coming while the mark itself stays still.
    QmlScene scene(R"(
        Rectangle {
            width: 300; height: 300; color: "black"
            Rectangle {
                width: 10; height: 10; x: 280; y: 10; color: "gray"
                NumberAnimation on rotation { from: 0; to: 360; duration: 500; loops: Animation.Infinite }
            }
            ZorvekMark { objectName: "mark"; x: 40; y: 40; width: 138; height: 87.25; glow: 1 }
            ZorvekMark { objectName: "plain"; x: 40; y: 190; width: 138; height: 87.25; glow: 0 }
        })",
                   {300, 300});
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    QmlScene::wait(100);
    QImage image = scene.window().grabWindow();

    // Just outside the frame the accent's light shows, and nothing without glow.
    const auto around = [&](int top) {
        // Looks at a ring two to four pixels outside the frame. The pixel next to the frame is
        // left out, so the mark's own antialiased edge cannot pass for a halo.
        QColor brightest(Qt::black);
        const QRect frame(40, top, 138, 87);
        for (int y = frame.top() - 4; y <= frame.bottom() + 4; ++y)
            for (int x = frame.left() - 4; x <= frame.right() + 4; ++x)
                if (!frame.adjusted(-1, -1, 1, 1).contains(x, y) && image.pixelColor(x, y).green() > brightest.green())
                    brightest = image.pixelColor(x, y);
        return brightest;
    };
    const QColor halo = around(40);
    EXPECT_GT(halo.green(), 25) << halo.name().toStdString();
    // The light must have the accent's tint, with green clearly above red; a grey or white halo
    // fails here.
    EXPECT_GT(halo.green(), halo.red() + 10) << halo.name().toStdString();
    EXPECT_LE(around(190).green(), 2) << around(190).name().toStdString();

    const auto *mark = qobject_cast<QQuickItem *>(scene.find("mark"));
    const auto *tight = qobject_cast<QQuickItem *>(scene.find("tightGlow"));
    ASSERT_TRUE(mark && tight && !tight->childItems().isEmpty());
    const QObject *copy = tight->childItems().first();
    const auto paints = [&] { return copy->property("paints").toInt(); };
    // The count after the first frames is the baseline. How often the copy was painted until then
    // is left open, as long as it was at least once.
    const int drawn = paints();
    EXPECT_GE(drawn, 1);

    int frames = 0;
    QObject::connect(&scene.window(), &QQuickWindow::frameSwapped, [&] { ++frames; });
    QmlScene::wait(300);
    // Proves that the window went on rendering during the wait; without new frames an unchanged
    // paint count would say nothing.
    EXPECT_GT(frames, 3);
    EXPECT_EQ(paints(), drawn);

    // A brighter glow only shows the same copies more strongly; a new size draws them again.
    scene.find("mark")->setProperty("glow", 1.5);
    QmlScene::wait(100);
    EXPECT_EQ(paints(), drawn);
    scene.find("mark")->setProperty("width", 150);
    QmlScene::wait(100);
    EXPECT_GT(paints(), drawn);

    // A mark that had no glow gets its halo once it glows.
    scene.find("plain")->setProperty("glow", 1);
    QmlScene::wait(100);
    image = scene.window().grabWindow();
    EXPECT_GT(around(190).green(), 25) << around(190).name().toStdString();
}

TEST_F(LogoScene, TheSheenBrightensTheBarsAndNothingBesideThem)
{
    // 1.15 s into the entrance the band crosses the middle bar.
    QmlScene scene("Rectangle { width: 400; height: 400; color: 'black'; AnimatedLogo { anchors.centerIn: parent; markWidth: 276; hold: 1.15 } }",
                   {400, 400});
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    auto *sheen = qobject_cast<QQuickItem *>(scene.find("sheen"));
    ASSERT_TRUE(sheen);
    ASSERT_TRUE(sheen->isVisible());
    // The timeline is held at one moment, so both grabs show the same scene and differ only by the
    // sheen.
    QmlScene::wait(100);
    const QImage lit = scene.window().grabWindow();
    sheen->setVisible(false);
    QmlScene::wait(100);
    const QImage plain = scene.window().grabWindow();

    // Across the band: brighter inside the bars, unchanged beside them.
    const QPainterPath bars = [] {
        QPainterPath all;
        // Fitting each bar into the full mark space keeps the outlines in the mark's own units,
        // the same ones the sample points use.
        for (const Subpaths *bar : {&LogoGeometry::barLeft(), &LogoGeometry::barCenter(), &LogoGeometry::barRight()})
            all.addPath(VectorShape::fitted(*bar, LogoGeometry::markSpace, QRectF(QPointF(), LogoGeometry::markSpace)));
        return all;
    }();
    // The factor turns mark units into pixels: on a sheen 276 wide a unit is half a pixel. The
    // angle is the band's tilt of 22 degrees, in radians.
    const double unit = sheen->width() / 552, turn = 22 * std::numbers::pi / 180;
    const double band = sheen->property("band").toDouble();
    int inside = 0, beside = 0;
    for (double across = -45; across <= 45; across += 15) {
        for (double along = -250; along <= 250; along += 5) {
            // Walks a grid turned with the band: across runs over its width, along follows its
            // length. Both at zero give the band's centre at 174.5 down; along = 100 moves the
            // point about 37 left and 93 down.
            const QPointF at(band + across * std::cos(turn) - along * std::sin(turn),
                             174.5 + across * std::sin(turn) + along * std::cos(turn));
            if (!QRectF(QPointF(), LogoGeometry::markSpace).contains(at))
                continue;
            // Away from the outlines' edges, where antialiasing mixes the two.
            const QRectF near(at - QPointF(4, 4), QSizeF(8, 8));
            // The whole 8 by 8 box must lie in a bar or clear of all three; a box that straddles
            // an outline counts as neither and is skipped.
            const bool in = bars.contains(near), out = !bars.intersects(near);
            const QPoint pixel = sheen->mapToScene(at * unit).toPoint();
            const QColor a = lit.pixelColor(pixel), b = plain.pixelColor(pixel);
            const int gain = a.red() + a.green() + a.blue() - b.red() - b.green() - b.blue();
            // Only the middle of the band is required to brighten, and only where the bar is not
            // white already, since white has no room to gain. Bar points further out are not
            // checked.
            if (in && std::abs(across) <= 15 && b != QColor(Qt::white)) {
                ++inside;
                EXPECT_GT(gain, 60) << at.x() << "," << at.y();
            } else if (out) {
                ++beside;
                EXPECT_LE(std::abs(gain), 3) << at.x() << "," << at.y();
            }
        }
    }
    // Guards against a pass without samples, should the geometry shift and the filters above drop
    // all points.
    EXPECT_GT(inside, 3);
    EXPECT_GT(beside, 3);
}
