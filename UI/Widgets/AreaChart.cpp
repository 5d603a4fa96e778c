/*
 * Keeps the samples as given in m_values and the ones to draw in m_series, and shows them through
 * one cached picture. New samples go through step(), which decides between a scroll and a plain
 * replacement; redraw() then marks the picture stale, and updatePaintNode() draws it again at the
 * next frame. The two animations change only m_slide and m_reveal, which pick the part of the
 * picture to show. Before componentComplete(), setValues() just stores its samples.
 */
#include "AreaChart.h"

#include "AppSettings.h"
#include "Motion.h"
#include "Theme.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

// Only the lengths are compared, not the contents. With a capacity of 3, going from {1,2,3} to
// {2,3,4} gives the series {1,2,3,4} on 3 slots, so the oldest sample remains available while it
// slides out. One sample more than before needs no such extra, and any other change replaces the
// series without a scroll.
AreaChart::Step AreaChart::step(const QList<qreal> &before, const QList<qreal> &after, int capacity, bool motionOn)
{
    Step s;
    s.slotCount = std::max<int>(capacity, int(after.size()));
    const bool full = after.size() == before.size();
    const bool grew = after.size() == before.size() + 1;
    if (motionOn && !before.isEmpty() && after.size() >= 2 && (full || grew)) {
        s.series = full ? before + QList<qreal>{after.last()} : after;
        s.scroll = true;
    } else {
        s.series = after;
    }
    return s;
}

AreaChart::AreaChart(QQuickItem *parent)
    : QQuickItem(parent)
    , m_color(Theme::role(Palette::accent))
{
    setFlag(ItemHasContents);
    m_scroll.setEasingCurve(Motion::easeOut());
    m_scroll.setDuration(400);
    m_scroll.setStartValue(1.0);
    m_scroll.setEndValue(0.0);
    connect(&m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_slide = v.toReal();
        emit frameChanged();
        update();
    });
    // The sample that slid out stays in the series, past the left edge, until the
    // next one comes: the picture drawn for the scroll is the one at rest.
    connect(&m_scroll, &QVariantAnimation::finished, this, [this] {
        m_slide = 0;
        emit frameChanged();
        update();
    });
    m_wipe.setEasingCurve(Motion::rise());
    m_wipe.setDuration(700);
    m_wipe.setStartValue(0.0);
    m_wipe.setEndValue(1.0);
    connect(&m_wipe, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_reveal = v.toReal();
        emit frameChanged();
        update();
    });
}

void AreaChart::setValues(const QList<qreal> &values)
{
    if (values == m_values)
        return;
    const QList<qreal> before = m_values;
    m_values = values;
    emit valuesChanged();
    // Until the item is complete the samples are only kept; componentComplete() copies them into
    // m_series.
    if (!m_appeared)
        return;
    m_hidden = AppSettings::noCharts();
    if (m_hidden) {
        emit frameChanged();
        update();
        return;
    }
    // A scroll still running ends where it was heading before the next one starts.
    m_scroll.blockSignals(true);
    m_scroll.stop();
    m_scroll.blockSignals(false);
    const Step s = step(before, values, m_capacity, Motion::on());
    m_slots = s.slotCount;
    m_series = s.series;
    // At slide 1 the newest sample lies one step beyond the right edge, which is where the scroll
    // starts.
    m_slide = s.scroll ? 1 : 0;
    emit frameChanged();
    redraw();
    if (s.scroll)
        m_scroll.start();
}

void AreaChart::setMaximum(qreal maximum)
{
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    emit maximumChanged();
    redraw();
}

void AreaChart::setCapacity(int capacity)
{
    if (capacity == m_capacity)
        return;
    // No redraw here: the spacing on screen depends on m_slots, which takes up the new capacity at
    // the next change of samples.
    m_capacity = capacity;
    emit capacityChanged();
}

void AreaChart::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    redraw();
}

void AreaChart::componentComplete()
{
    QQuickItem::componentComplete();
    m_appeared = true;
    m_hidden = AppSettings::noCharts();
    if (m_hidden)
        return;
    m_series = m_values;
    m_slots = std::max<int>(m_capacity, int(m_values.size()));
    redraw();
    if (Motion::on()) {
        // The wipe starts from nothing shown; with motion off m_reveal keeps its initial 1 and the
        // whole curve appears at once.
        m_reveal = 0;
        m_wipe.start();
    }
    emit frameChanged();
}

qreal AreaChart::stepWidth() const
{
    // There is one gap fewer than slots: 60 slots across 590 units are 10 apart. The minimum of 2
    // keeps the divisor from reaching zero.
    return width() / (std::max(m_slots, 2) - 1);
}

QImage AreaChart::drawPicture(qreal ratio)
{
    // The curve at rest (no slide), with room on the left for one more step in
    // whole device pixels: moved right by `slide` steps it is the scrolling curve,
    // and at rest it lands on whole pixels.
    const qreal w = width(), h = height();
    // Rounded up to device pixels: a step of 10.3 at ratio 2 is 20.6 pixels, so the pad is 21
    // pixels or 10.5 units. It is never narrower than a step, so a full slide stays inside the
    // picture.
    m_pad = std::ceil(stepWidth() * ratio) / ratio;
    QImage picture(QSize(int(std::ceil((w + m_pad) * ratio)), int(std::ceil(h * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    m_pictureRatio = ratio;
    m_pictureDirty = false;
    ++m_pictureCount;

    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(m_pad, 0, w, h);
    QLinearGradient fill(QPointF(0, 0), QPointF(0, h));
    fill.setColorAt(0, Theme::faded(m_color, 0.33));
    fill.setColorAt(1, Theme::faded(m_color, 0));
    p.fillPath(CurveShape{m_series, m_maximum, m_slots, 0, true}.path(frame), fill);
    const QPainterPath line = CurveShape{m_series, m_maximum, m_slots, 0, false}.path(frame);
    p.strokePath(line, QPen(Theme::faded(m_color, 0.25), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(line, QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return picture;
}

void AreaChart::redraw()
{
    m_pictureDirty = true;
    update();
}

void AreaChart::geometryChange(const QRectF &now, const QRectF &before)
{
    QQuickItem::geometryChange(now, before);
    if (now.size() != before.size())
        redraw();
}

// Qt Quick blocks the main thread during this call, so the members can be used here without a
// lock.
QSGNode *AreaChart::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_hidden || width() <= 0 || height() <= 0 || m_series.size() < 2 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node deletes its texture when it gets another one or is deleted itself.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, so the picture is needed even if the curve has not
        // changed.
        m_pictureDirty = true;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (m_pictureDirty || m_pictureRatio != ratio)
        node->setTexture(window()->createTextureFromImage(drawPicture(ratio)));
    // The part of the picture the frame shows: moved right by `slide` steps, and
    // cut at the reveal's edge.
    const qreal shown = width() * m_reveal;
    // With a step and pad of 10, slide 1 reads from 0, slide 0.25 from 7.5 and the curve at rest
    // from 10.
    const qreal left = m_pad - m_slide * stepWidth();
    node->setRect(QRectF(0, 0, shown, height()));
    node->setSourceRect(QRectF(left * ratio, 0, shown * ratio, height() * ratio));
    return node;
}
