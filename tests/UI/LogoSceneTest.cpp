#include "Brand/LogoTimeline.h"
#include "QmlScene.h"

#include "support/SimMac.h"

#include <gtest/gtest.h>

namespace {

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

class LogoScene : public testing::Test
{
protected:
    SimMac mac;
    GuiApp app;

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
    const QPointF markTop(logo->width() / 2 - 138, (logo->height() - logo->implicitHeight()) / 2);
    const auto at = [&](double x, double y) { return image.pixelColor(int(markTop.x() + x), int(markTop.y() + y)); };
    EXPECT_TRUE(near(at(40, 60), QColor(0x8E, 0xF0, 0x12)));   // left bar, in the accent
    EXPECT_TRUE(near(at(220, 120), Qt::white));                 // right bar
    // "Z" of the wordmark: its top bar, white, in the row below the mark.
    const double wordTop = 174.5 + 0.2 * 276;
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
    const Case cases[] = {{0, 0, 0, false}, {1, 0.65, 0.5, true}, {2, 1, 1, true}};
    for (const Case &c : cases) {
        QmlScene scene("ZorvekMark { width: 276; height: 174.5; glow: " + QByteArray::number(c.glow) + " }", {300, 200});
        ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
        const auto *tight = qobject_cast<QQuickItem *>(scene.find("tightGlow"));
        const auto *wide = qobject_cast<QQuickItem *>(scene.find("wideGlow"));
        ASSERT_TRUE(tight && wide);
        EXPECT_NEAR(tight->opacity(), c.tight, 1e-9) << c.glow;
        EXPECT_NEAR(wide->opacity(), c.wide, 1e-9) << c.glow;
        EXPECT_EQ(tight->isVisible(), c.shown);
        EXPECT_EQ(wide->isVisible(), c.shown);
    }
}
