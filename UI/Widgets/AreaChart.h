#pragma once

#include "CurveShape.h"

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// A scrolling area chart of recent samples: a filled curve with a glowing line. It
// wipes in from the left when it appears, and a new sample slides in from the right.
class AreaChart : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QList<qreal> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(qreal maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    Q_PROPERTY(int capacity READ capacity WRITE setCapacity NOTIFY capacityChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal slide READ slide NOTIFY frameChanged)
    Q_PROPERTY(qreal reveal READ reveal NOTIFY frameChanged)
    Q_PROPERTY(int slotCount READ slotCount NOTIFY frameChanged)
    Q_PROPERTY(bool hidden READ hidden NOTIFY frameChanged)
    QML_ELEMENT

public:
    // What a change of the samples does to the drawing.
    struct Step {
        QList<qreal> series;
        int slotCount = 60;
        // Start the scroll from one step to the right.
        bool scroll = false;
    };
    static Step step(const QList<qreal> &before, const QList<qreal> &after, int capacity, bool motionOn);

    explicit AreaChart(QQuickItem *parent = nullptr);

    QList<qreal> values() const { return m_values; }
    void setValues(const QList<qreal> &values);
    Q_SIGNAL void valuesChanged();

    qreal maximum() const { return m_maximum; }
    void setMaximum(qreal maximum);
    Q_SIGNAL void maximumChanged();

    int capacity() const { return m_capacity; }
    void setCapacity(int capacity);
    Q_SIGNAL void capacityChanged();

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    Q_SIGNAL void colorChanged();

    qreal slide() const { return m_slide; }
    qreal reveal() const { return m_reveal; }
    int slotCount() const { return m_slots; }
    // "noCharts" is on: nothing is drawn.
    bool hidden() const { return m_hidden; }
    Q_SIGNAL void frameChanged();

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;

private:
    CurveShape curve(bool closed) const;

    QList<qreal> m_values;
    qreal m_maximum = 100;
    int m_capacity = 60;
    QColor m_color;
    QList<qreal> m_series;
    int m_slots = 60;
    qreal m_slide = 0;
    qreal m_reveal = 1;
    bool m_hidden = false;
    bool m_appeared = false;
    QVariantAnimation m_scroll;
    QVariantAnimation m_wipe;
};
