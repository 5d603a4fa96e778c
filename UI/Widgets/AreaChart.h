#pragma once

#include "CurveShape.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// A scrolling area chart of recent samples: a filled curve with a glowing line. It
// wipes in from the left when it appears, and a new sample slides in from the right.
// The curve is drawn into a picture once per change of the samples (or of its size,
// colour or scale); the frames of the scroll and the wipe only move and cut that
// picture.
class AreaChart : public QQuickItem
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
    Q_PROPERTY(int pictureCount READ pictureCount NOTIFY frameChanged)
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

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &now, const QRectF &before) override;

    // How many times the curve has been drawn (not the frames that moved it).
    int pictureCount() const { return m_pictureCount; }

private:
    qreal stepWidth() const;
    QImage drawPicture(qreal ratio);
    // The picture is drawn again at the next frame.
    void redraw();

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
    // The picture holds the curve at rest, `m_pad` wider on the left than the frame.
    qreal m_pad = 0;
    qreal m_pictureRatio = 0;
    bool m_pictureDirty = true;
    int m_pictureCount = 0;
};
