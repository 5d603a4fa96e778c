/*
 * Draws m_shown, which follows m_value either at once or through the animation. Before
 * componentComplete() a new value is only stored; from then on setValue() starts a sweep, or jumps
 * when motion is off. Both ways end in setShown(), which announces the change and requests the
 * repaint.
 */
#include "RingGauge.h"

#include "Motion.h"
#include "Theme.h"

#include <QPainter>

RingGauge::RingGauge(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_color(Theme::role(Palette::accent))
{
    setAntialiasing(true);
    m_animation.setEasingCurve(Motion::gauge());
    m_animation.setDuration(Motion::gaugeDuration());
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { setShown(v.toReal()); });
}

void RingGauge::setValue(qreal value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    if (!m_appeared)
        return;
    if (Motion::on()) {
        animateTo(value);
    } else {
        // A sweep still running would go on overwriting the value set next.
        m_animation.stop();
        setShown(value);
    }
}

void RingGauge::setThickness(qreal thickness)
{
    if (thickness == m_thickness)
        return;
    m_thickness = thickness;
    emit thicknessChanged();
    update();
}

void RingGauge::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void RingGauge::setShown(qreal shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    update();
}

void RingGauge::animateTo(qreal value)
{
    // Starts from what is drawn now, so a value that changes in mid-sweep turns the arc towards
    // the new target without a jump.
    m_animation.stop();
    m_animation.setStartValue(m_shown);
    m_animation.setEndValue(value);
    m_animation.start();
}

void RingGauge::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_appeared = true;
    if (Motion::on()) {
        setShown(0);
        animateTo(m_value);
    } else {
        setShown(m_value);
    }
}

qreal RingGauge::fraction(qreal percent)
{
    // The upper limit keeps the round caps on an arc instead of a closed circle: 100 % gives
    // 0.9999, a span of 5759 out of 5760 sixteenths. Values outside 0 to 100 are clamped too.
    return std::clamp(percent / 100.0, 0.0, 0.9999);
}

void RingGauge::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    // Strokes are centred on the circle, and the widest halo is the thickness plus 10, so it
    // reaches half the thickness plus 5 outwards. The 6 leaves one more pixel before the edge.
    const qreal inset = m_thickness / 2 + 6;
    const qreal diameter = side - 2 * inset;
    if (diameter <= 0)
        return;
    const QRectF circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    painter->setRenderHint(QPainter::Antialiasing);

    QPen track(Theme::role(Palette::track), m_thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    track.setMiterLimit(10);
    painter->setPen(track);
    painter->drawEllipse(circle);

    const qreal f = fraction(m_shown);
    // Even a tiny arc would show as a dot because of its round caps, so near zero only the track
    // remains.
    if (!drawsArc(f))
        return;
    // Qt angles are in 1/16 degree, counter-clockwise from three o'clock.
    const int start = 90 * 16;
    // Negative spans run clockwise: 25 % gives -1440, a quarter turn from the top.
    const int span = -qRound(f * 360 * 16);
    const auto arc = [&](const QBrush &brush, qreal width) {
        QPen pen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->setPen(pen);
        painter->drawArc(circle, start, span);
    };
    arc(Theme::faded(m_color, 0.21), m_thickness + 10);
    arc(Theme::faded(m_color, 0.33), m_thickness + 4);

    const QColor accent = Theme::role(Palette::accent);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    // Only the accent colour has a lighter partner to start from; with another colour both stops
    // are equal and the arc is plain.
    gradient.setColorAt(0, m_color == accent ? Theme::role(Palette::accentLight) : m_color);
    gradient.setColorAt(1, m_color);
    arc(gradient, m_thickness);
}
