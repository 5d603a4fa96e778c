// Runs under Xvfb (see tests/UI/CMakeLists.txt), drawn by the program's renderer; one
// check below fails when the glows and shadows drop.
#include "GalleryShot.h"
#include "QmlScene.h"
#include "Theme.h"
#include "ZorFont.h"

#include "support/SimMac.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Largest channel difference between two colours.
int distance(QRgb a, QColor b)
{
    return std::max({std::abs(qRed(a) - b.red()), std::abs(qGreen(a) - b.green()), std::abs(qBlue(a) - b.blue())});
}

class Gallery : public ::testing::TestWithParam<const char *>
{
protected:
    QRgb at(const QImage &image, QPointF p) const { return image.pixel(p.toPoint()); }
};

} // namespace

TEST_P(Gallery, RendersEveryPartInTheThemesColours)
{
    SimMac mac;
    ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "off"}).status, 0);
    GuiApp app;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run, as the window runs";
    ZorFont::registerFrom(QStringLiteral(ZORVEK_SOURCE_DIR "/Resources/Fonts"));

    const QString theme = QString::fromLatin1(GetParam());
    GalleryShot shot(theme);
    ASSERT_TRUE(shot.error().isEmpty()) << shot.error().toStdString();
    const QImage image = shot.grab(400).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const qreal dpr = image.devicePixelRatio();
    ASSERT_EQ(dpr, 1.0);

    const QString out = qEnvironmentVariable("ZORVEK_GALLERY_OUT");
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        image.save(out + QStringLiteral("/gallery-") + theme + QStringLiteral(".png"));
    }

    for (int i = 0; i < Palette::count; ++i) {
        const QRectF r = shot.rectOf(QStringLiteral("swatch%1").arg(i));
        EXPECT_LE(distance(at(image, r.center()), Theme::color(Theme::current()[i])), 1) << Palette::roleName(i);
    }

    // Borders lie inside the shape's edge.
    const QRectF card = shot.rectOf(QStringLiteral("card"));
    EXPECT_LE(distance(at(image, QPointF(card.left(), card.center().y())), Theme::role(Palette::border)), 3);
    const QRectF pointed = shot.rectOf(QStringLiteral("cardHover"));
    EXPECT_LE(distance(at(image, QPointF(pointed.left(), pointed.center().y())), Theme::role(Palette::borderHover)), 3);

    const QRectF filled = shot.rectOf(QStringLiteral("tagFilled"));
    EXPECT_LE(distance(at(image, QPointF(filled.left() + 2, filled.center().y())), Theme::role(Palette::accent)), 2);
    const QRectF on = shot.rectOf(QStringLiteral("toggleOn"));
    EXPECT_LE(distance(at(image, QPointF(on.left() + 8, on.center().y())), Theme::role(Palette::accent)), 2);

    // The ring's arc starts at the top; the empty gauge shows only its track there.
    const QRectF full = shot.rectOf(QStringLiteral("ring2"));
    const QPointF top(full.center().x() + 2, full.top() + 8 / 2.0 + 6);
    EXPECT_LE(distance(at(image, top), Theme::role(Palette::accentLight)), 40);
    const QRectF empty = shot.rectOf(QStringLiteral("ring0"));
    EXPECT_LE(distance(at(image, QPointF(empty.center().x(), empty.top() + 10)), Theme::role(Palette::track)), 3);

    // The glow of the bar: just under its filled part the accent shows through; under
    // the empty track it does not. A renderer that drops the shadow fails here.
    const QRectF bar = shot.rectOf(QStringLiteral("glowBar"));
    const QRgb glow = at(image, QPointF(bar.left() + bar.width() * 0.15, bar.bottom() + 1));
    const QRgb plain = at(image, QPointF(bar.left() + bar.width() * 0.8, bar.bottom() + 1));
    const QColor accent = Theme::role(Palette::accent);
    const int towardsAccent = distance(plain, accent) - distance(glow, accent);
    EXPECT_GT(towardsAccent, 8) << "glow " << std::hex << glow << " plain " << plain;
}

INSTANTIATE_TEST_SUITE_P(Render, Gallery, ::testing::Values("dark", "extreme"),
                         [](const auto &info) { return std::string(info.param); });
