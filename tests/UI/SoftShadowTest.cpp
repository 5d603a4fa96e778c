#include "QmlScene.h"
#include "SoftShadow.h"
#include "Theme.h"

#include "support/SimMac.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace {

bool insideRoundedRect(double x, double y, double halfX, double halfY, double corner)
{
    const double dx = std::abs(x) - (halfX - corner);
    const double dy = std::abs(y) - (halfY - corner);
    if (std::abs(x) > halfX || std::abs(y) > halfY)
        return false;
    return dx <= 0 || dy <= 0 || dx * dx + dy * dy <= corner * corner;
}

// The rounded rectangle blurred by brute force: the Gaussian summed over a fine grid.
double blurred(double x, double y, double halfX, double halfY, double corner, double sigma)
{
    const double step = sigma / 16;
    double sum = 0;
    double total = 0;
    for (double v = -4 * sigma; v <= 4 * sigma; v += step)
        for (double u = -4 * sigma; u <= 4 * sigma; u += step) {
            const double w = std::exp(-(u * u + v * v) / (2 * sigma * sigma));
            total += w;
            if (insideRoundedRect(x - u, y - v, halfX, halfY, corner))
                sum += w;
        }
    return sum / total;
}

} // namespace

TEST(SoftShadow, MaskIsTheShapeBlurred)
{
    // A 100 x 60 shape with a blur of 8 (sigma 2.7, margin 9), at one and two pixels a unit.
    const QSizeF shape(100, 60);
    const qreal radius = 8;
    const qreal sigma = SoftShadow::sigmaFor(radius);
    const qreal margin = SoftShadow::marginFor(radius);
    ASSERT_EQ(margin, 9);
    const QSizeF frame = shape + QSizeF(2 * margin, 2 * margin);
    const double halfX = shape.width() / 2, halfY = shape.height() / 2;
    const struct {
        const char *where;
        double x, y; // from the shape's centre
        double corner;
    } points[] = {
        {"centre", 0, 0, 0},
        {"left edge", -halfX, 0, 0},
        {"just outside the top", 10, -halfY - 3, 0},
        {"just inside the right", halfX - 2, 5, 0},
        {"square corner", halfX, halfY, 0},
        {"rounded corner's box corner", halfX, -halfY, 12},
        {"rounded corner's arc", -(halfX - 12 + 12 * M_SQRT1_2), halfY - 12 + 12 * M_SQRT1_2, 12},
        {"far outside", -halfX - margin + 0.5, -halfY - margin + 0.5, 12},
    };
    for (const int scale : {1, 2}) {
        const QSize pixels = (frame * scale).toSize();
        for (const double corner : {0.0, 12.0}) {
            const QImage mask = SoftShadow::mask(pixels, frame, margin, corner, sigma);
            ASSERT_EQ(mask.size(), pixels);
            ASSERT_EQ(mask.format(), QImage::Format_Alpha8);
            for (const auto &p : points) {
                if (p.corner != corner)
                    continue;
                SCOPED_TRACE(testing::Message() << p.where << " at scale " << scale);
                // The pixel the point falls in, and that pixel's centre.
                const int i = int(std::floor((p.x + frame.width() / 2) * scale - 1e-9));
                const int j = int(std::floor((p.y + frame.height() / 2) * scale - 1e-9));
                const double cx = (i + 0.5) / scale - frame.width() / 2;
                const double cy = (j + 0.5) / scale - frame.height() / 2;
                const double expected = blurred(cx, cy, halfX, halfY, corner, sigma);
                EXPECT_NEAR(mask.pixelColor(i, j).alphaF(), expected, 0.02) << "expected " << expected;
            }
        }
    }
    // The plain landmarks: full inside, half on an edge, a quarter at a square corner, none far out.
    const QImage mask = SoftShadow::mask(frame.toSize(), frame, margin, 0, sigma);
    EXPECT_GE(qAlpha(mask.pixel(59, 39)), 253);
    auto alpha = [&](int i, int j) { return qAlpha(mask.pixel(i, j)); };
    EXPECT_NEAR((alpha(8, 39) + alpha(9, 39)) / 2.0, 128, 4);
    EXPECT_NEAR((alpha(108, 68) + alpha(109, 68) + alpha(108, 69) + alpha(109, 69)) / 4.0, 64, 4);
    EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 0);
    // A frame no larger than the margins holds no shape.
    EXPECT_EQ(qAlpha(SoftShadow::mask(QSize(18, 18), QSizeF(18, 18), margin, 0, sigma).pixel(9, 9)), 0);
}

TEST(SoftShadow, GlowsOutsideTheButtonAndKeepsItsMaskWhenRecoloured)
{
    SimMac mac;
    GuiApp app;
    QmlScene scene(R"(
        Rectangle {
            color: "black"
            width: 400; height: 200
            ZorButtonStyle { objectName: "button"; x: 40; y: 60; text: "Apply" }
            Rectangle { id: face; objectName: "face"; x: 260; y: 70; width: 100; height: 40; radius: 8; color: "#303030" }
            SoftShadow { objectName: "shadow"; anchors.fill: face; radius: 10; cornerRadius: face.radius; color: "red" }
        })",
                   QSize(400, 200));
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    QmlScene::wait(100);
    const qreal ratio = scene.window().effectiveDevicePixelRatio();
    auto grab = [&] { return scene.window().grabWindow(); };
    auto at = [&](const QImage &image, QPointF p) { return image.pixelColor((p * ratio).toPoint()); };

    // The primary button's glow shows in the accent just outside its frame, and fades out.
    auto *button = qobject_cast<QQuickItem *>(scene.find("button"));
    ASSERT_NE(button, nullptr);
    const QRectF frame = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    QImage image = grab();
    const QColor accent = Theme::role(Palette::accent);
    const QColor near = at(image, QPointF(frame.center().x(), frame.bottom() + 1));
    const QColor far = at(image, QPointF(frame.center().x(), frame.bottom() + 40));
    EXPECT_EQ(far, QColor(Qt::black));
    EXPECT_GT(near.red() + near.green() + near.blue(), 30) << near.name().toStdString();
    EXPECT_EQ(near.red() > near.blue(), accent.red() > accent.blue()) << near.name().toStdString();
    EXPECT_EQ(near.green() > near.blue(), accent.green() > accent.blue()) << near.name().toStdString();

    // A new colour is a new tint of the same mask; a new blur is a new mask.
    auto *shadow = scene.root()->findChild<SoftShadow *>("shadow");
    ASSERT_NE(shadow, nullptr);
    const QPointF beside(258, 90);
    EXPECT_GT(at(image, beside).red(), 60);
    EXPECT_EQ(at(image, beside).blue(), 0);
    const qint64 painted = shadow->currentMask().cacheKey();
    // One mask pixel to each of the window's pixels, whatever the pixel ratio.
    EXPECT_EQ(shadow->currentMask().size(), (shadow->size() * ratio).toSize());
    shadow->setColor(QColor("blue"));
    image = grab();
    EXPECT_EQ(at(image, beside).red(), 0);
    EXPECT_GT(at(image, beside).blue(), 60);
    EXPECT_EQ(shadow->currentMask().cacheKey(), painted);
    shadow->setRadius(20);
    image = grab();
    EXPECT_NE(shadow->currentMask().cacheKey(), painted);
    EXPECT_DOUBLE_EQ(shadow->width(), 100 + 2 * SoftShadow::marginFor(20));
    EXPECT_GT(at(image, QPointF(250, 90)).blue(), 8);

    // Transparent, or at zero opacity, it draws nothing; it shows again after.
    shadow->setColor(Qt::transparent);
    EXPECT_EQ(at(grab(), beside), QColor(Qt::black));
    shadow->setColor(QColor("blue"));
    shadow->setOpacity(0);
    EXPECT_EQ(at(grab(), beside), QColor(Qt::black));
    shadow->setOpacity(1);
    EXPECT_GT(at(grab(), beside).blue(), 60);
}
