/*
 * Paints the part of the mark's bars that lies under a slanted band, then adds a white gradient on
 * top of it. Both setters store their value, schedule a repaint and notify, and do nothing when
 * the value is unchanged. All geometry is computed in the mark's own units, and the painter's
 * scale maps it to the item's size.
 */
#include "Brand/LogoSheen.h"

#include "Brand/LogoGeometry.h"
#include "Brand/VectorShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

LogoSheen::LogoSheen(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LogoSheen::setBand(qreal band)
{
    if (qFuzzyCompare(band, m_band))
        return;
    m_band = band;
    update();
    emit bandChanged();
}

void LogoSheen::setColors(const QList<QColor> &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    update();
    emit colorsChanged();
}

void LogoSheen::paint(QPainter *painter)
{
    const QSizeF space = LogoGeometry::markSpace;
    if (width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->scale(width() / space.width(), height() / space.height());

    // The band is longer than the mark is tall: even after the turn its corners lie about 238
    // units above and below the centre, against the mark's half height of 174.5, so its short ends
    // stay out of the picture.
    constexpr double halfWidth = 55, halfLength = 0.8 * 349;
    const double turn = 22 * std::numbers::pi / 180;
    const QPointF centre(m_band, space.height() / 2);
    const QPointF across(std::cos(turn), std::sin(turn)), along(-std::sin(turn), std::cos(turn));
    QPainterPath band;
    band.addPolygon(QPolygonF({centre - halfWidth * across - halfLength * along,
                               centre + halfWidth * across - halfLength * along,
                               centre + halfWidth * across + halfLength * along,
                               centre - halfWidth * across + halfLength * along}));
    band.closeSubpath();

    // The bars as they are under the band, then the light added to them.
    const Subpaths *bars[] = {&LogoGeometry::barLeft(), &LogoGeometry::barCenter(), &LogoGeometry::barRight()};
    QPainterPath lit;
    for (int i = 0; i < 3; ++i) {
        const QPainterPath part = VectorShape::fitted(*bars[i], space, QRectF(QPointF(0, 0), space)).intersected(band);
        // A bar without an entry in `m_colors` is filled white.
        painter->fillPath(part, m_colors.value(i, Qt::white));
        lit.addPath(part);
    }
    QLinearGradient light(centre - halfWidth * across, centre + halfWidth * across);
    light.setColorAt(0, QColor(255, 255, 255, 0));
    light.setColorAt(0.5, QColor(255, 255, 255, 191));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    // Plus adds to what is already painted, so the bars have to be filled before the light.
    painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->fillPath(lit, light);
}
