// The small parts cards are built from: card titles, stat tiles, info lines,
// card links, option rows, and the colour of a temperature.
#include "QmlScene.h"
#include "ReadingTexts.h"
#include "SensorTexts.h"
#include "Theme.h"

#include "support/SimMac.h"

#include <QColor>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Finds the block first and then searches only beneath it, so a name used inside several blocks,
// such as "title" in both "bare" and "full", resolves to the right one. The result is null when
// the block or the part is absent, or when the named object is not an item.
QQuickItem *part(const QmlScene &scene, const char *block, const char *name)
{
    QObject *b = scene.find(QString::fromLatin1(block));
    return b ? b->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
}

// Works in scene coordinates, so edges of items with different parents can be compared directly.
qreal left(QQuickItem *item)
{
    return item->mapToScene(QPointF(0, 0)).x();
}

// Maps the item's own far corner instead of adding the width to left(), so a scale on the item or
// its parents is included and the result is the edge as drawn.
qreal right(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width(), 0)).x();
}

} // namespace

TEST(CardBlocks, CardTitlePutsItsChildAtTheRightEnd)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        Column {
            width: 500
            CardTitle { objectName: "bare"; width: parent.width; icon: "cpu"; title: "This Mac" }
            CardTitle {
                objectName: "full"; width: parent.width; icon: "cpu"; title: "Thermals & fans"
                Tag { objectName: "tag"; text: "Warm" }
            }
        })");
    // Stops the test when the QML fails to load, because the lines below dereference items from
    // the scene.
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    for (const char *name : {"bare", "full"}) {
        SCOPED_TRACE(name);
        QQuickItem *icon = part(scene, name, "icon");
        QQuickItem *title = part(scene, name, "title");
        ASSERT_TRUE(icon && title);
        EXPECT_DOUBLE_EQ(left(icon), 0);
        // Measured from the icon's actual right edge, so 10 is purely the gap between icon and
        // title.
        EXPECT_DOUBLE_EQ(left(title), right(icon) + 10);
        EXPECT_EQ(icon->property("color").value<QColor>(), Theme::role(Palette::accent));
        EXPECT_DOUBLE_EQ(icon->property("size").toReal(), 14);
        EXPECT_EQ(title->property("color").value<QColor>(), Theme::role(Palette::text));
    }
    auto *tag = qobject_cast<QQuickItem *>(scene.find("tag"));
    EXPECT_NEAR(right(tag), 500, 1);
    // Vertical centres are compared, not tops, so the check holds even when the tag and the title
    // differ in height.
    EXPECT_NEAR(tag->mapToScene(QPointF(0, tag->height() / 2)).y(),
                part(scene, "full", "title")->mapToScene(QPointF(0, part(scene, "full", "title")->height() / 2)).y(), 1);
}

TEST(CardBlocks, StatTilesShareTheRowAndShrinkLongCaptionsBeforeCutting)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        import QtQuick.Layouts
        RowLayout {
            width: 610
            spacing: 10
            StatTile { objectName: "bare"; big: "1834"; label: "Fan 1" }
            StatTile { objectName: "unit"; big: "62"; small: "°C"; label: "CPU" }
            StatTile { objectName: "tight"; big: "7"; label: "Crashes in the last week" }
            StatTile { objectName: "long"; big: "3"; label: "Background apps slowed down while the game ran" }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // The row is 610 wide with three gaps of 10, which leaves 580 for four tiles, or 145 each.
    // Equal widths show that a long caption does not take room from its neighbours.
    for (const char *name : {"bare", "unit", "tight", "long"})
        EXPECT_DOUBLE_EQ(qobject_cast<QQuickItem *>(scene.find(name))->width(), 145) << name;

    // No unit: the figure alone, centred.
    EXPECT_FALSE(part(scene, "bare", "small")->isVisible());
    QQuickItem *big = part(scene, "bare", "big");
    // The first tile starts at 0, so its centre is half of 145, or 72.5. The figure's own centre
    // is the mean of its two edges.
    EXPECT_NEAR((left(big) + right(big)) / 2, 72.5, 1);
    // A unit sits on the figure's baseline, in the accent.
    QQuickItem *small = part(scene, "unit", "small");
    EXPECT_TRUE(small->isVisible());
    EXPECT_EQ(small->property("color").value<QColor>(), Theme::role(Palette::accent));
    // A baseline offset counts from the top of its own text, so each is mapped to the scene before
    // comparing. Texts of different sizes have different tops and offsets even when their
    // baselines agree.
    EXPECT_NEAR(small->mapToScene(QPointF(0, small->property("baselineOffset").toReal())).y(),
                part(scene, "unit", "big")->mapToScene(QPointF(0, part(scene, "unit", "big")->property("baselineOffset").toReal())).y(),
                0.5);

    // Three outcomes in order of caption length: drawn at full size, scaled down until it fits,
    // and scaled to the limit and then cut with the rest elided.
    const struct {
        const char *tile;
        bool shrunk;
        bool cut;
    } captions[] = {{"unit", false, false}, {"tight", true, false}, {"long", true, true}};
    for (const auto &c : captions) {
        SCOPED_TRACE(c.tile);
        QQuickItem *label = part(scene, c.tile, "label");
        const qreal scale = label->scale();
        // The cut case comes first because "long" has both flags set. Scaling stops at exactly
        // 0.8, while a caption that merely shrinks must land strictly between 0.8 and 1.
        if (c.cut)
            EXPECT_DOUBLE_EQ(scale, 0.8);
        else if (c.shrunk)
            EXPECT_TRUE(scale > 0.8 && scale < 1) << scale;
        else
            EXPECT_DOUBLE_EQ(scale, 1);
        // Drawn within the tile's content width, centred.
        EXPECT_NEAR(label->width() * scale, 145 - 16, 0.01);
        // Truncation may appear only once the scale has reached its floor. At 0.8 the label is
        // laid out 161.25 wide, which draws as the 129 left inside a tile of 145 after 16 of
        // padding.
        EXPECT_EQ(label->property("truncated").toBool(), c.cut);
        EXPECT_EQ(label->property("lineCount").toInt(), 1);
        EXPECT_EQ(label->property("color").value<QColor>(), Theme::role(Palette::textMuted));
    }
}

TEST(CardBlocks, InfoLineKeepsTheValueAtTheRightEnd)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        InfoLine { objectName: "line"; width: 400; icon: "wifi"; label: "Connection"; value: "Wi-Fi" })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    QQuickItem *icon = part(scene, "line", "icon");
    EXPECT_DOUBLE_EQ(icon->width(), 16);
    EXPECT_EQ(icon->property("color").value<QColor>(), Theme::role(Palette::textMuted));
    // The label's 26 is the icon's 16 plus a gap of 10.
    EXPECT_DOUBLE_EQ(left(part(scene, "line", "label")), 26);
    EXPECT_EQ(part(scene, "line", "label")->property("color").value<QColor>(), Theme::role(Palette::textMuted));
    // The right edge is checked because the value's left edge moves with the width of its text,
    // while its end stays at the line's full 400.
    EXPECT_DOUBLE_EQ(right(part(scene, "line", "value")), 400);
    EXPECT_EQ(part(scene, "line", "value")->property("color").value<QColor>(), Theme::role(Palette::text));
}

TEST(CardBlocks, CardLinkLightsUpUnderThePointerAndTakesClicksInItsPadding)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        Item {
            property int clicks: 0
            CardLink { objectName: "link"; x: 20; y: 20; title: "Open System Information"; onClicked: clicks++ }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    auto *link = qobject_cast<QQuickItem *>(scene.find("link"));
    QQuickItem *arrow = part(scene, "link", "arrow");
    // Looked up as a plain QObject because part() returns only items and would miss an object that
    // is not one, such as a transform.
    QObject *shift = link->findChild<QObject *>("shift");
    ASSERT_TRUE(arrow && shift);
    EXPECT_EQ(arrow->property("color").value<QColor>(), Theme::role(Palette::text));
    EXPECT_DOUBLE_EQ(shift->property("x").toReal(), 0);

    // The top padding, above the glyphs.
    const QPoint edge = link->mapToScene(QPointF(link->width() / 2, 1)).toPoint();
    QTest::mouseMove(&scene.window(), edge);
    // The hovered flag changes at once, without a wait. Only the colour and the shift are given
    // time to animate.
    EXPECT_TRUE(link->property("hovered").toBool());
    // This wait has to end inside the colour transition. After 80 ms the arrow must match neither
    // end colour, which tells an animated change from a jump; 250 ms later it must have settled on
    // the accent with the shift at 3.
    QmlScene::wait(80);
    const QColor midway = arrow->property("color").value<QColor>();
    EXPECT_NE(midway, Theme::role(Palette::text));
    EXPECT_NE(midway, Theme::role(Palette::accent));
    QmlScene::wait(250);
    EXPECT_EQ(arrow->property("color").value<QColor>(), Theme::role(Palette::accent));
    EXPECT_EQ(part(scene, "link", "title")->property("color").value<QColor>(), Theme::role(Palette::accent));
    EXPECT_DOUBLE_EQ(shift->property("x").toReal(), 3);

    // Clicks the same point in the padding that was hovered, so the clickable area is shown to
    // reach beyond the text. The count is kept on the root by the link's onClicked handler.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, Qt::NoModifier, edge);
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1);

    // Moves the pointer off the link, then allows the transition to run back, so that colour and
    // shift are read at rest again.
    QTest::mouseMove(&scene.window(), QPoint(300, 300));
    QmlScene::wait(250);
    EXPECT_FALSE(link->property("hovered").toBool());
    EXPECT_EQ(arrow->property("color").value<QColor>(), Theme::role(Palette::text));
    EXPECT_DOUBLE_EQ(shift->property("x").toReal(), 0);
}

TEST(CardBlocks, OptionRowAsksItsOwnerToFlipTheValue)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        Item {
            property bool keepAwake: true
            property var asked: []
            OptionRow {
                objectName: "row"; width: 500
                title: "Keep the Mac awake"
                detail: "No display or system sleep while the game runs (controller games don't touch the mouse)."
                isOn: keepAwake
                onToggled: on => { asked.push(on); keepAwake = on }
            }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    QQuickItem *toggle = part(scene, "row", "switch");
    EXPECT_TRUE(toggle->property("isOn").toBool());
    EXPECT_DOUBLE_EQ(right(toggle), 500);
    EXPECT_EQ(part(scene, "row", "detail")->property("color").value<QColor>(), Theme::role(Palette::textMuted));

    // The first click asks for false, the owner stores it, and the new value returns through the
    // isOn binding, so the second click asks for true. Had the owner's value not come back, both
    // clicks would have asked for the same thing.
    scene.click("switch");
    scene.click("switch");
    EXPECT_EQ(scene.root()->property("asked").toList(), QVariantList({false, true}));
    EXPECT_TRUE(toggle->property("isOn").toBool());
    // The owner's value changed elsewhere shows at once.
    scene.root()->setProperty("keepAwake", false);
    // Passes only if the clicks left the isOn binding intact. A row that assigned its own isOn
    // would break the binding and stop following keepAwake.
    EXPECT_FALSE(toggle->property("isOn").toBool());
    EXPECT_FALSE(scene.get("row", "isOn").toBool());
}

TEST(SensorTexts, TemperatureColourByThreshold)
{
    SimMac mac;
    GuiApp app;
    const QColor accent = Theme::role(Palette::accent);
    // Both limits belong to the hotter band: 84.9 is still accent and 85.0 is medium, 94.9 is
    // medium and 95.0 is high. Values below zero stay accent and there is no upper end. NaN is a
    // present value but counts as no reading, which comparisons with the limits could not reveal,
    // since they are all false for NaN.
    const struct {
        std::optional<double> celsius;
        QColor colour;
    } cases[] = {
        {std::nullopt, Theme::role(Palette::textMuted)},
        {std::numeric_limits<double>::quiet_NaN(), Theme::role(Palette::textMuted)},
        {-5, accent},
        {61.5, accent},
        {84.9, accent},
        {85.0, Theme::medium()},
        {94.9, Theme::medium()},
        {95.0, Theme::high()},
        {130, Theme::high()},
    };
    SensorTexts texts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.celsius ? std::to_string(*c.celsius) : "absent");
        EXPECT_EQ(ReadingTexts::tempColor(c.celsius), c.colour);
        // The variant form must agree with the optional one in each case; an invalid QVariant
        // stands for an absent reading.
        EXPECT_EQ(texts.tempColor(c.celsius ? QVariant(*c.celsius) : QVariant()), c.colour);
    }
    EXPECT_EQ(ReadingTexts::tempColor(95), Theme::high());

    // From a view: undefined and null are absent, a number is a temperature.
    QmlScene scene(R"(
        Item {
            property color none: SensorTexts.tempColor(undefined)
            property color empty: SensorTexts.tempColor(null)
            property color warm: SensorTexts.tempColor(88)
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    // Undefined and null reach C++ as different variants, so each is checked on its own. The 88
    // falls between 85 and 95 and gives medium.
    EXPECT_EQ(scene.get("", "none").value<QColor>(), Theme::role(Palette::textMuted));
    EXPECT_EQ(scene.get("", "empty").value<QColor>(), Theme::role(Palette::textMuted));
    EXPECT_EQ(scene.get("", "warm").value<QColor>(), Theme::medium());
}
