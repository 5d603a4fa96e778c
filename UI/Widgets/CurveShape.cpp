/*
 * Turns samples into positions with points() and joins them into one smooth path with path(),
 * computing both afresh from the fields on each call.
 */
#include "CurveShape.h"

#include <algorithm>

QList<QPointF> CurveShape::points(const QRectF &rect) const
{
    const qsizetype n = values.size();
    if (n < 2 || rect.width() <= 0)
        return {};
    // At least two slots, so the divisor is never 0. A width of 590 with 60 slots gives steps of
    // 10.
    const qreal step = rect.width() / (std::max(slotCount, 2) - 1);
    const qreal top = std::max(maximum, 1.0);
    QList<QPointF> out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const qreal x = rect.right() - qreal(n - 1 - i) * step + slide * step;
        const qreal r = values[i] / top;
        const qreal k = r <= 0 ? 1.0 : 1.0 - std::min(r, 1.0);
        // Leaves 2 pixels free above and below: at height 100, a full value sits at 2, half at 50
        // and zero at 98.
        out.append(QPointF(x, rect.top() + 2 + k * (rect.height() - 4)));
    }
    return out;
}

QPainterPath CurveShape::path(const QRectF &rect) const
{
    const QList<QPointF> p = points(rect);
    QPainterPath path;
    if (p.isEmpty())
        return path;
    const qsizetype n = p.size();
    if (closed) {
        path.moveTo(p[0].x(), rect.bottom());
        path.lineTo(p[0]);
    } else {
        path.moveTo(p[0]);
    }
    for (qsizetype i = 1; i < n; ++i) {
        // The first and last points stand in for the neighbours missing at the ends.
        const QPointF c1 = p[i - 1] + (p[i] - p[std::max<qsizetype>(i - 2, 0)]) / 6;
        const QPointF c2 = p[i] - (p[std::min(i + 1, n - 1)] - p[i - 1]) / 6;
        path.cubicTo(c1, c2, p[i]);
    }
    if (closed) {
        path.lineTo(p[n - 1].x(), rect.bottom());
        path.closeSubpath();
    }
    return path;
}
