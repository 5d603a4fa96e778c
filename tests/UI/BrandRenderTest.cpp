// Runs with RenderTest.cpp under Xvfb: the glow checks fail where the glows drop.
#include "GalleryShot.h"
#include "QmlScene.h"
#include "Theme.h"
#include "ZorFont.h"

#include "support/SimMac.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

int channelSum(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c);
}

int distance(QRgb a, QColor b)
{
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()), std::abs(qBlue(a) - b.blue())});
}

class BrandGallery : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(BrandGallery, MarkGlowsAndTheSplashSheenLightsTheBars)
{
    SimMac mac;
    ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "off"}).status, 0);
    GuiApp app;
    ZorFont::registerFrom(QStringLiteral(ZORVEK_SOURCE_DIR "/Resources/Fonts"));
    GalleryShot shot(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(shot.error().isEmpty()) << shot.error().toStdString();
    const QImage image = shot.grab(400).convertToFormat(QImage::Format_RGB32);
    const QColor accent = Theme::role(Palette::accent);

    // Just left of the left bar: the glowing mark's light reaches there, the plain one's does not.
    const auto beside = [&](const char *name) {
        const QRectF mark = shot.rectOf(QString::fromLatin1(name));
        return image.pixel(QPointF(mark.left() + 3, mark.top() + mark.height() * 150 / 349).toPoint());
    };
    const QRgb glowing = beside("markGlow"), plain = beside("markPlain");
    EXPECT_GT(distance(plain, accent) - distance(glowing, accent), 8) << std::hex << glowing << " " << plain;

    // The centre of the middle bar, in a splash held during the first sweep and at rest.
    const auto middle = [&](int frame) {
        const QRectF logo = shot.rectOf(QStringLiteral("splashLogo%1").arg(frame));
        return image.pixel(QPointF(logo.center().x(), logo.top() + logo.width() / 1.34 * 349 / 552 / 2).toPoint());
    };
    EXPECT_LE(distance(middle(4), accent), 3) << std::hex << middle(4);
    EXPECT_GT(channelSum(middle(3)) - channelSum(middle(4)), 100) << std::hex << middle(3);
}

INSTANTIATE_TEST_SUITE_P(Render, BrandGallery, ::testing::Values("dark", "extreme"),
                         [](const auto &info) { return std::string(info.param); });
