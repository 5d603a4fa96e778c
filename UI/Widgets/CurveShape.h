#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The curve of an area chart: a uniform Catmull-Rom spline through the samples, the
// newest on the right edge (shifted right by `slide` steps) across slotCount positions, optionally closed down to
// the bottom edge.
struct CurveShape
{
    QList<qreal> values;
    qreal maximum = 1;
    int slotCount = 60;
    qreal slide = 0;
    bool closed = false;

    // The sample positions inside a rectangle; empty for fewer than two samples or
    // a rectangle without width.
    QList<QPointF> points(const QRectF &rect) const;
    QPainterPath path(const QRectF &rect) const;
};
