/*
 * Keeps the samples it was given (m_values) apart from the ones being drawn (m_series), so that a
 * scroll can still show a sample already gone from the list. setValues() asks step() what to draw
 * and whether to scroll; the two animations then only change m_slide and m_reveal and request a
 * repaint, and paint() builds the curve from that state. Until componentComplete() has run, new
 * samples are stored but not drawn. The noCharts setting is read there and on each later change of
 * samples.
 */
#include "AreaChart.h"

#include "AppSettings.h"
#include "Motion.h"
#include "Theme.h"

#include <QPainter>

AreaChart::Step AreaChart::step(const QList<qreal> &before, const QList<qreal> &after, int capacity, bool motionOn)
{
    Step s;
    s.slotCount = std::max<int>(capacity, int(after.size()));
    const bool full = after.size() == before.size();
    const bool grew = after.size() == before.size() + 1;
    if (motionOn && !before.isEmpty() && after.size() >= 2 && (full || grew)) {
        // Equal lengths are taken as a full window moved on by one sample. With [1,2,3] before and
        // [2,3,4] after, the series is [1,2,3,4], so the 1 can slide out on the left while the 4
        // comes in. A list that grew by one loses nothing and is drawn as it is.
        s.series = full ? before + QList<qreal>{after.last()} : after;
        s.scroll = true;
    } else {
        s.series = after;
    }
    return s;
}

AreaChart::AreaChart(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_color(Theme::role(Palette::accent))
{
    setAntialiasing(true);
    m_scroll.setEasingCurve(Motion::easeOut());
    m_scroll.setDuration(400);
    m_scroll.setStartValue(1.0);
    m_scroll.setEndValue(0.0);
    connect(&m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_slide = v.toReal();
        emit frameChanged();
        update();
    });
    // Once the scroll is over, the sample that slid out is dropped.
    connect(&m_scroll, &QVariantAnimation::finished, this, [this] {
        // Nothing jumps here: positions are counted back from the newest sample, which is already
        // on the right edge when the slide reaches 0.
        m_series = m_values;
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
    // Signals are off around the stop so that neither handler can change the series or slide,
    // which are set afresh below.
    m_scroll.blockSignals(false);
    const Step s = step(before, values, m_capacity, Motion::on());
    m_slots = s.slotCount;
    m_series = s.series;
    // One step to the right puts the previous newest sample back on the right edge, so the scroll
    // begins from the picture already shown.
    m_slide = s.scroll ? 1 : 0;
    emit frameChanged();
    update();
    if (s.scroll)
        m_scroll.start();
}

void AreaChart::setMaximum(qreal maximum)
{
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    emit maximumChanged();
    update();
}

void AreaChart::setCapacity(int capacity)
{
    if (capacity == m_capacity)
        return;
    m_capacity = capacity;
    // No repaint here: the drawn slot count takes up the capacity with the next change of samples.
    emit capacityChanged();
}

void AreaChart::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void AreaChart::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_appeared = true;
    m_hidden = AppSettings::noCharts();
    if (m_hidden)
        return;
    m_series = m_values;
    m_slots = std::max<int>(m_capacity, int(m_values.size()));
    if (Motion::on()) {
        // Without motion the reveal keeps its initial 1, which leaves the whole width visible.
        m_reveal = 0;
        m_wipe.start();
    }
    emit frameChanged();
}

CurveShape AreaChart::curve(bool closed) const
{
    return CurveShape{m_series, m_maximum, m_slots, m_slide, closed};
}

void AreaChart::paint(QPainter *painter)
{
    if (m_hidden)
        return;
    const QRectF frame(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    // The clip to the frame and the reveal mask from the left are one rectangle.
    painter->setClipRect(QRectF(0, 0, frame.width() * m_reveal, frame.height()));

    QLinearGradient fill(QPointF(0, 0), QPointF(0, frame.height()));
    fill.setColorAt(0, Theme::faded(m_color, 0.33));
    fill.setColorAt(1, Theme::faded(m_color, 0));
    painter->fillPath(curve(true).path(frame), fill);

    const QPainterPath line = curve(false).path(frame);
    // The wide, faint stroke is the glow and must come before the thin line that lies on it.
    painter->strokePath(line, QPen(Theme::faded(m_color, 0.25), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->strokePath(line, QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
