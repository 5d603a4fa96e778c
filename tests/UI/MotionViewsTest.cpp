/*
 * Loads the motion widgets into a QML scene on a simulated Mac and reads their properties straight
 * after loading and again after timed waits. Each test writes its preferences first, then creates
 * GuiApp, then the scene, so the widgets start under the chosen setting. Properties such as
 * progress, shown, reveal and slide show how far a movement has come, and a widget at rest reads
 * its final value. The last test also grabs the rendered window and compares pixel columns with
 * the slide value.
 */
#include "QmlScene.h"

#include "support/SimMac.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An ASSERT in a helper ends only the helper, so a failed write is reported but the calling test
// carries on.
void setAnimations(const SimMac &mac, const char *value)
{
    ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", value}).status, 0);
}

// Each objectName is the handle that get and find look up. The targets 42, 70 and 0.6 are all
// above zero, so a widget that starts at rest can be told from one that enters from zero.
const QByteArray kWidgets = R"(
    Column {
        width: 300
        PageEntrance { objectName: "page"; width: 300; height: 20 }
        Rise { objectName: "row"; index: 0; width: 300; height: 20 }
        CountUp { objectName: "count"; target: 42 }
        RingGauge { objectName: "ring"; width: 60; height: 60; value: 70 }
        GlowBar { objectName: "bar"; width: 300; height: 4; value: 0.6 }
        AreaChart { objectName: "chart"; width: 300; height: 40; values: [1, 2, 3]; maximum: 10 }
    })";

} // namespace

TEST(MotionViews, WithAnimationsOffEverythingStartsAtRest)
{
    SimMac mac;
    setAnimations(mac, "off");
    GuiApp app;
    QmlScene scene(kWidgets);
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    EXPECT_DOUBLE_EQ(scene.get("page", "progress").toReal(), 1);
    EXPECT_DOUBLE_EQ(scene.get("row", "progress").toReal(), 1);
    EXPECT_DOUBLE_EQ(scene.get("count", "current").toReal(), 42);
    EXPECT_EQ(scene.get("count", "text").toString(), "42");
    EXPECT_DOUBLE_EQ(scene.get("ring", "shown").toReal(), 70);
    EXPECT_DOUBLE_EQ(scene.get("bar", "shown").toReal(), 0.6);
    EXPECT_DOUBLE_EQ(scene.get("chart", "reveal").toReal(), 1);

    // Later changes: numbers and gauges jump, the glow bar still glides.
    scene.find("count")->setProperty("target", 10);
    scene.find("ring")->setProperty("value", 20);
    scene.find("bar")->setProperty("value", 0.2);
    // One added sample is the change that puts slide at 1 when animations are on. Reading 0 below
    // therefore shows that the scroll is skipped, not merely finished.
    scene.find("chart")->setProperty("values", QVariant::fromValue(QList<qreal>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(scene.get("count", "current").toReal(), 10);
    EXPECT_DOUBLE_EQ(scene.get("ring", "shown").toReal(), 20);
    EXPECT_DOUBLE_EQ(scene.get("chart", "slide").toReal(), 0);
    // The bar must still be between 0.6 and 0.2 after 300 ms and settled after another 1000 ms, so
    // changing its glide time can break either check.
    scene.wait(300);
    const qreal gliding = scene.get("bar", "shown").toReal();
    EXPECT_GT(gliding, 0.2);
    EXPECT_LT(gliding, 0.6);
    scene.wait(1000);
    EXPECT_DOUBLE_EQ(scene.get("bar", "shown").toReal(), 0.2);
}

TEST(MotionViews, WithAnimationsOnWidgetsEnterFromZero)
{
    SimMac mac;
    setAnimations(mac, "on");
    GuiApp app;
    QmlScene scene(kWidgets);
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // These are upper bounds, not exact zeros, because an entrance may already have moved a little
    // when it is read.
    EXPECT_LT(scene.get("page", "progress").toReal(), 0.5);
    EXPECT_LT(scene.get("count", "current").toReal(), 42);
    EXPECT_LT(scene.get("ring", "shown").toReal(), 70);
    EXPECT_LT(scene.get("chart", "reveal").toReal(), 1);
    // Has to outlast the slowest entrance; the chart must also be fully revealed before its values
    // change below.
    scene.wait(1300);
    EXPECT_DOUBLE_EQ(scene.get("page", "progress").toReal(), 1);
    EXPECT_DOUBLE_EQ(scene.get("count", "current").toReal(), 42);
    EXPECT_DOUBLE_EQ(scene.get("ring", "shown").toReal(), 70);
    EXPECT_DOUBLE_EQ(scene.get("chart", "reveal").toReal(), 1);

    // A list that grows by one sample slides in from one step to the right.
    scene.find("chart")->setProperty("values", QVariant::fromValue(QList<qreal>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(scene.get("chart", "slide").toReal(), 1);
    scene.wait(600);
    EXPECT_DOUBLE_EQ(scene.get("chart", "slide").toReal(), 0);
}

TEST(MotionViews, OnlyTheFirstFourteenRowsRise)
{
    SimMac mac;
    setAnimations(mac, "on");
    GuiApp app;
    QmlScene scene(R"(
        Column {
            property var rows: []
            Repeater {
                model: 20
                Rise { index: model.index; width: 100; height: 4; Component.onCompleted: rows.push(this) }
            }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // Each row pushes itself when completed, and the checks below rely on rows[i] being the row
    // with index i.
    const QVariantList rows = scene.root()->property("rows").toList();
    ASSERT_EQ(rows.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const QObject *row = rows[i].value<QObject *>();
        SCOPED_TRACE(i);
        // Checks both directions: rows 0 to 13 must not have arrived yet, while rows 14 to 19 must
        // already be at 1.
        EXPECT_EQ(row->property("progress").toReal() == 1, i >= 14);
        if (i < 14) {
            EXPECT_EQ(row->property("delay").toInt(), i * 35);
        }
    }
    // Row 13 starts last, after 13 * 35 = 455 ms, which leaves it 445 ms to finish rising.
    scene.wait(900);
    for (const QVariant &r : rows)
        EXPECT_DOUBLE_EQ(r.value<QObject *>()->property("progress").toReal(), 1);
}

TEST(MotionViews, NoChartsDrawsNothingAndNeverAnimates)
{
    SimMac mac;
    setAnimations(mac, "on");
    // Animations stay on here, so the resting values below can only come from noCharts.
    ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "noCharts", "-bool", "true"}).status, 0);
    GuiApp app;
    QmlScene scene(kWidgets);
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    EXPECT_TRUE(scene.get("chart", "hidden").toBool());
    EXPECT_DOUBLE_EQ(scene.get("chart", "reveal").toReal(), 1);
    scene.find("chart")->setProperty("values", QVariant::fromValue(QList<qreal>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(scene.get("chart", "slide").toReal(), 0);
    // A hidden chart keeps its width of 300.
    EXPECT_DOUBLE_EQ(scene.get("chart", "width").toReal(), 300);
}

namespace {

// Polls for about four seconds at most. The condition may be called again after it has held, so it
// must have no side effects.
bool waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 400 && !done(); ++i)
        QmlScene::wait(10);
    return done();
}

// The column of the chart's window where its line is highest (its one spike).
int spikeColumn(QmlScene &scene)
{
    const QImage image = scene.window().grabWindow();
    // Scans from the top row down, so the first match lies on the highest part of the line. The
    // limits accept the chart's pure green and reject black and white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGreen(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100)
                return x;
    // No green pixel was found; the caller's ASSERT_GT stops the test on this value.
    return -1;
}

} // namespace

// A new sample draws the curve once; the frames of its scroll move that picture
// one step to the left, by `slide` steps at every frame.
TEST(MotionViews, AChartDrawsItsCurveOncePerSampleAndMovesItWhileItScrolls)
{
    SimMac mac;
    setAnimations(mac, "on");
    GuiApp app;
    QmlScene scene(R"(
        Rectangle {
            width: 590
            height: 60
            color: "black"
            AreaChart { objectName: "chart"; width: 590; height: 60; maximum: 10; color: "#00ff00" }
        })", QSize(590, 60));
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // Sixty samples across 590 points leave 59 gaps of 10, so the spike at index 30 stands at x =
    // 300.
    QList<qreal> values(60, 0.0);
    values[30] = 10;
    QObject *chart = scene.find("chart");
    chart->setProperty("values", QVariant::fromValue(values));
    ASSERT_TRUE(waitUntil([&] { return chart->property("reveal").toReal() == 1; })) << "the wipe";
    const int before = spikeColumn(scene);
    ASSERT_GT(before, 0);
    const int drawn = chart->property("pictureCount").toInt();

    // The length stays at 60 while the spike moves from index 30 to 29, from x = 300 to 290.
    values.removeFirst();
    values.append(0);
    chart->setProperty("values", QVariant::fromValue(values));
    // Each frame drawn during the scroll, with the slide it was drawn at.
    QList<std::pair<qreal, int>> frames;
    for (int i = 0; i < 200 && chart->property("slide").toReal() > 0; ++i) {
        // Braces evaluate left to right, so slide is read before the window is grabbed.
        frames.append({chart->property("slide").toReal(), spikeColumn(scene)});
        scene.wait(15);
    }
    // Without a recorded frame the loop below would pass without checking anything.
    ASSERT_FALSE(frames.isEmpty());
    const int after = spikeColumn(scene);
    // One step is 590 / 59 = 10 points.
    EXPECT_NEAR(before - after, 10, 1);
    // At slide 0.5, for example, the spike should be 5 points right of its final column.
    for (const auto &[slide, column] : frames)
        EXPECT_NEAR(column, after + slide * 10, 1.5) << slide;
    // However many frames were grabbed, the new sample may add only one picture.
    EXPECT_EQ(chart->property("pictureCount").toInt(), drawn + 1);
}
