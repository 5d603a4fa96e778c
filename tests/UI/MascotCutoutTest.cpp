/*
 * Checks how the cut-out removes a dark background from a picture, using small images painted on
 * the spot. Each test fills a canvas, paints rectangles on it, runs the cut-out and reads single
 * pixels back. Together they fix the rules: how dark counts as black, from which edges the removal
 * starts, how wide a passage it needs, and what rim is left around the figure.
 */
#include "Brand/MascotCutout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor Backdrop(20, 20, 20);  // near-black: every channel at most 22
const QColor Figure(142, 240, 18);

QImage picture(int w, int h, const QColor &fill)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

void paint(QImage &image, const QRect &area, const QColor &color)
{
    QPainter p(&image);
    p.fillRect(area, color);
}

// The four bytes of a pixel of the result, as stored: red, green, blue, alpha (premultiplied).
std::array<int, 4> bytes(const QImage &image, int x, int y)
{
    // This format fixes the byte order on any platform and takes four bytes a pixel, which is what
    // the offset relies on.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const uchar *p = rgba.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// Compares with the input and also demands full alpha, so an input that was itself translucent
// could not pass.
bool unchangedAndOpaque(const QImage &before, const QImage &after)
{
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y) || qAlpha(after.pixel(x, y)) != 255)
                return false;
    return true;
}

} // namespace

TEST(MascotCutout, AllBlackBecomesTransparent)
{
    // The last colour has two channels at exactly 22, so the limit itself still counts as black.
    for (const QColor &c : {QColor(0, 0, 0), Backdrop, QColor(22, 0, 22)}) {
        const QImage out = MascotCutout::cutout(picture(24, 17, c));
        ASSERT_EQ(out.size(), QSize(24, 17));
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(bytes(out, x, y), (std::array<int, 4>{0, 0, 0, 0})) << x << "," << y;
    }
}

TEST(MascotCutout, DarkAreasNotReachingTopLeftOrRightStay)
{
    struct Case
    {
        const char *name;
        QList<QRect> darkAreas;
    };
    // The second case joins the dark area to the left edge by a strip four pixels high, one too
    // thin to let the removal through.
    const Case cases[] = {
        {"touching only the bottom edge", {{10, 15, 10, 15}}},
        {"joined to the left edge by a line thinner than five pixels", {{10, 15, 10, 15}, {0, 20, 10, 4}}},
        {"a pupil inside the figure", {{12, 12, 6, 6}}},
        {"a colour just above the threshold", {}},
    };
    for (const Case &c : cases) {
        // An empty list stands for a picture filled with (23, 0, 0), one above the limit. It
        // touches all the edges and must stay all the same.
        QImage in = picture(30, 30, c.darkAreas.isEmpty() ? QColor(23, 0, 0) : Figure);
        for (const QRect &area : c.darkAreas)
            paint(in, area, Backdrop);
        EXPECT_TRUE(unchangedAndOpaque(in, MascotCutout::cutout(in))) << c.name;
    }
}

TEST(MascotCutout, InnerPupilStaysWhileTheBackgroundGoes)
{
    QImage in = picture(40, 40, Backdrop);
    paint(in, {10, 10, 20, 20}, Figure);
    // As black as anything that is removed, but enclosed by seven pixels of figure on each side,
    // so the removal cannot reach it.
    paint(in, {17, 17, 6, 6}, QColor(0, 0, 0));
    const QImage out = MascotCutout::cutout(in);
    EXPECT_EQ(bytes(out, 0, 0)[3], 0);
    EXPECT_EQ(bytes(out, 39, 39)[3], 0);
    EXPECT_EQ(bytes(out, 20, 20), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(bytes(out, 12, 12), (std::array<int, 4>{142, 240, 18, 255}));
}

TEST(MascotCutout, RimKeepsOneOpaquePixelAndOneAtFortyFivePercent)
{
    QImage in = picture(30, 30, Backdrop);
    paint(in, {10, 10, 10, 10}, Figure);
    const QImage out = MascotCutout::cutout(in);
    // Left of the figure along row 15, and above it along column 15.
    const std::array<int, 4> rim{20, 20, 20, 255}, halfRim{9, 9, 9, 114}, gone{0, 0, 0, 0};
    EXPECT_EQ(bytes(out, 9, 15), rim);
    EXPECT_EQ(bytes(out, 8, 15), halfRim);
    EXPECT_EQ(bytes(out, 7, 15), gone);
    EXPECT_EQ(bytes(out, 15, 9), rim);
    EXPECT_EQ(bytes(out, 15, 8), halfRim);
    EXPECT_EQ(bytes(out, 15, 7), gone);
    // A diagonal neighbour is two steps away from the figure.
    EXPECT_EQ(bytes(out, 9, 9), halfRim);
    EXPECT_EQ(bytes(out, 10, 10), (std::array<int, 4>{142, 240, 18, 255}));
}

TEST(MascotCutout, KeepsSizeInPointsAndReturnsWhatItCannotProcess)
{
    QImage in = picture(20, 10, Backdrop);
    in.setDevicePixelRatio(2);
    const QImage out = MascotCutout::cutout(in);
    EXPECT_EQ(out.size(), QSize(20, 10));
    // The size above is in pixels; only with the ratio of 2 carried over does the picture still
    // measure 10 by 5 points.
    EXPECT_EQ(out.devicePixelRatio(), 2);
    EXPECT_TRUE(MascotCutout::cutout(QImage()).isNull());
}
