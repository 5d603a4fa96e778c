#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// A circular gauge of a percentage: a track and an arc from the top, clockwise, with
// two soft halos under it. It sweeps in when it appears and towards a new value.
class RingGauge : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal shown READ shown NOTIFY shownChanged)
    QML_ELEMENT

public:
    explicit RingGauge(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);
    Q_SIGNAL void valueChanged();

    qreal thickness() const { return m_thickness; }
    void setThickness(qreal thickness);
    Q_SIGNAL void thicknessChanged();

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    Q_SIGNAL void colorChanged();

    // The percentage currently drawn.
    qreal shown() const { return m_shown; }
    Q_SIGNAL void shownChanged();

    // The drawn fraction of the circle for a percentage: at most 0.9999, never closed.
    static qreal fraction(qreal percent);
    // Whether the arcs are drawn at all (more than 0.1 %).
    static bool drawsArc(qreal fraction) { return fraction > 0.001; }

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;

private:
    void setShown(qreal shown);
    void animateTo(qreal value);

    qreal m_value = 0;
    qreal m_thickness = 10;
    QColor m_color;
    qreal m_shown = 0;
    bool m_appeared = false;
    QVariantAnimation m_animation;
};
