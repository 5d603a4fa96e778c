#include "SoftShadow.h"

#include <QPainter>
#include <QQmlProperty>
#include <QSGNode>

#include <array>

namespace {

// The error function to within 5e-4, as cheap as a few products.
float erfApprox(float x)
{
    const float a = std::abs(x);
    float t = 1.0f + (0.278393f + (0.230389f + 0.078108f * (a * a)) * a) * a;
    t *= t;
    const float e = 1.0f - 1.0f / (t * t);
    return x < 0 ? -e : e;
}

} // namespace

QImage SoftShadow::mask(QSize pixels, QSizeF frame, qreal margin, qreal corner, qreal sigma)
{
    QImage out(pixels, QImage::Format_Alpha8);
    if (out.isNull())
        return out;
    out.fill(0);
    const float halfX = float(0.5 * frame.width() - margin);
    const float halfY = float(0.5 * frame.height() - margin);
    if (halfX <= 0 || halfY <= 0)
        return out;
    const float s = float(sigma);
    const float c = std::clamp(float(corner), 0.0f, std::min(halfX, halfY));
    const float toErf = 0.70710678f / s;
    const float unitX = float(frame.width() / pixels.width());
    const float unitY = float(frame.height() / pixels.height());

    // Along y the blur is sampled at six heights; each gives the shape's row there
    // (how far it reaches either side of the centre) and that row's weight.
    constexpr int samples = 6;
    std::array<float, samples> reach{};
    std::array<float, samples> weight{};
    std::vector<float> column(size_t(pixels.width()));
    // The coverage is symmetric about both axes: a quarter is computed and mirrored.
    const int rows = (pixels.height() + 1) / 2;
    const int cols = (pixels.width() + 1) / 2;
    for (int j = 0; j < rows; ++j) {
        const float py = (float(j) + 0.5f) * unitY - 0.5f * float(frame.height());
        const float lo = std::clamp(-3.0f * s, py - halfY, py + halfY);
        const float hi = std::clamp(3.0f * s, py - halfY, py + halfY);
        const float step = (hi - lo) / samples;
        float y = lo + 0.5f * step;
        for (int k = 0; k < samples; ++k, y += step) {
            const float d = std::min(halfY - c - std::abs(py - y), 0.0f);
            reach[size_t(k)] = halfX - c + std::sqrt(std::max(0.0f, c * c - d * d));
            weight[size_t(k)] = std::exp(-(y * y) / (2.0f * s * s)) / (2.5066283f * s) * step;
        }
        uchar *top = out.scanLine(j);
        uchar *bottom = out.scanLine(pixels.height() - 1 - j);
        for (int i = 0; i < cols; ++i) {
            const float px = (float(i) + 0.5f) * unitX - 0.5f * float(frame.width());
            float value = 0;
            for (int k = 0; k < samples; ++k) {
                const float r = reach[size_t(k)];
                const float inside = 0.5f * (erfApprox((px + r) * toErf) - erfApprox((px - r) * toErf));
                value += inside * weight[size_t(k)];
            }
            const uchar a = uchar(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
            top[i] = top[pixels.width() - 1 - i] = a;
            bottom[i] = bottom[pixels.width() - 1 - i] = a;
        }
    }
    return out;
}

SoftShadow::SoftShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Hidden behind a zero opacity it holds no picture; it paints again when it shows.
    connect(this, &QQuickItem::opacityChanged, this, [this] {
        if (drawsNothing() != m_wasHidden)
            update();
    });
}

void SoftShadow::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    reach();
    update();
    emit radiusChanged();
}

void SoftShadow::setCornerRadius(qreal corner)
{
    if (corner == m_corner)
        return;
    m_corner = corner;
    update();
    emit cornerRadiusChanged();
}

void SoftShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SoftShadow::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    reach();
}

void SoftShadow::reach()
{
    if (isComponentComplete())
        QQmlProperty(this, QStringLiteral("anchors.margins")).write(-margin());
}

bool SoftShadow::drawsNothing() const
{
    return m_color.alpha() == 0 || opacity() <= 0 || width() <= 0 || height() <= 0;
}

void SoftShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *SoftShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data)
{
    m_wasHidden = drawsNothing();
    // Nothing to show: no node and no texture, as the base does for an empty item.
    if (m_wasHidden) {
        delete old;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void SoftShadow::paint(QPainter *painter)
{
    if (drawsNothing())
        return;
    // The painter maps the item onto the texture's pixels (the device pixel ratio
    // included); the mask is made at that size and drawn one to one.
    const QRectF frame(0, 0, width(), height());
    const QSizeF mapped = painter->transform().mapRect(frame).size();
    const QSize pixels(std::max(1, int(std::lround(mapped.width()))), std::max(1, int(std::lround(mapped.height()))));
    const qreal corner = m_corner;
    const qreal s = sigma();
    if (m_mask.isNull() || pixels != m_maskPixels || frame.size() != m_maskFrame || corner != m_maskCorner
        || s != m_maskSigma) {
        m_mask = mask(pixels, frame.size(), margin(), corner, s);
        m_maskPixels = pixels;
        m_maskFrame = frame.size();
        m_maskCorner = corner;
        m_maskSigma = s;
    }

    // The colour, premultiplied, scaled by the mask.
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    const QRgb premultiplied = qPremultiply(m_color.rgba());
    const uint pa = qAlpha(premultiplied), pr = qRed(premultiplied), pg = qGreen(premultiplied),
               pb = qBlue(premultiplied);
    for (int j = 0; j < pixels.height(); ++j) {
        const uchar *in = m_mask.constScanLine(j);
        auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(j));
        for (int i = 0; i < pixels.width(); ++i) {
            const uint m = in[i];
            line[i] = qRgba(int((pr * m + 127) / 255), int((pg * m + 127) / 255), int((pb * m + 127) / 255),
                            int((pa * m + 127) / 255));
        }
    }
    painter->drawImage(QRectF(0, 0, pixels.width() * width() / mapped.width(),
                              pixels.height() * height() / mapped.height()),
                       tinted);
}
