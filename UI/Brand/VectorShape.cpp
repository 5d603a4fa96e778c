/*
 * Draws a named outline as a filled path scaled to the item. Setting the name looks up the
 * polygons, their coordinate space and the accent flag once; painting then fits those polygons to
 * the current size. Each setter ignores an unchanged value, and otherwise asks for a repaint
 * before it signals.
 */
#include "Brand/VectorShape.h"

#include "Brand/LogoGeometry.h"

#include <QPainter>

VectorShape::VectorShape(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void VectorShape::setOutline(const QString &outline)
{
    if (outline == m_outline)
        return;
    m_outline = outline;
    // Cleared first, so an unknown name draws nothing and has no accent instead of keeping the
    // previous outline's.
    m_subpaths = nullptr;
    m_accent = false;
    if (outline == u"barLeft")
        m_subpaths = &LogoGeometry::barLeft();
    else if (outline == u"barCenter")
        m_subpaths = &LogoGeometry::barCenter();
    else if (outline == u"barRight")
        m_subpaths = &LogoGeometry::barRight();
    if (m_subpaths) {
        m_space = LogoGeometry::markSpace;
    } else if (outline.startsWith(u"glyph")) {
        bool ok = false;
        const int index = outline.mid(5).toInt(&ok);
        const auto &glyphs = LogoGeometry::glyphs();
        if (ok && index >= 0 && index < glyphs.size()) {
            // Borrowed, not copied: the geometry's lists must outlive this item.
            m_subpaths = &glyphs[index].subpaths;
            m_accent = glyphs[index].accent;
            m_space = LogoGeometry::wordSpace;
        }
    }
    update();
    emit outlineChanged();
}

void VectorShape::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void VectorShape::setFillRule(Qt::FillRule rule)
{
    if (rule == m_fillRule)
        return;
    m_fillRule = rule;
    update();
    emit fillRuleChanged();
}

QPainterPath VectorShape::fitted(const Subpaths &subpaths, QSizeF space, const QRectF &rect)
{
    QPainterPath path;
    // An empty space has a side of zero or less, which must not reach the divisions below.
    if (space.isEmpty())
        return path;
    // The smaller ratio keeps the whole space inside the frame. A 100 by 50 space in a 200 by 200
    // frame gives a scale of 2 and an offset of (0, 50).
    const double s = std::min(rect.width() / space.width(), rect.height() / space.height());
    const QPointF offset(rect.left() + (rect.width() - space.width() * s) / 2,
                         rect.top() + (rect.height() - space.height() * s) / 2);
    for (const Subpath &subpath : subpaths) {
        if (subpath.isEmpty())
            continue;
        path.moveTo(subpath.first() * s + offset);
        for (qsizetype i = 1; i < subpath.size(); ++i)
            path.lineTo(subpath[i] * s + offset);
        path.closeSubpath();
    }
    return path;
}

void VectorShape::paint(QPainter *painter)
{
    if (!m_subpaths)
        return;
    QPainterPath path = fitted(*m_subpaths, m_space, QRectF(0, 0, width(), height()));
    path.setFillRule(m_fillRule);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, m_color);
}
