/*
 * Paints a named symbol in one colour. The setters store a value, emit its signal and schedule a
 * repaint; paint() then passes the stored values to the static draw(), which renders the
 * recoloured SVG or, failing that, a crossed box. draw() reads no member, so it works without an
 * item.
 */
#include "SymbolIcon.h"

#include "SymbolTable.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QByteArray svgSource(const QString &file)
{
    static QHash<QString, QByteArray> cache;
    // A file that fails to open is cached as empty bytes and not tried again; empty data makes no
    // valid SVG, so draw() falls through to the crossed box.
    auto it = cache.find(file);
    if (it == cache.end()) {
        QFile f(file);
        it = cache.insert(file, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return it.value();
}

} // namespace

SymbolIcon::SymbolIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // setSize() skips an unchanged value, so the default 13 needs this call to get its 16.25 box.
    updateImplicitSize();
}

void SymbolIcon::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    // Must precede the signal, which also announces mapped().
    m_file = SymbolTable::file(symbol);
    emit symbolChanged();
    update();
}

void SymbolIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void SymbolIcon::setSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    updateImplicitSize();
    emit sizeChanged();
    update();
}

void SymbolIcon::updateImplicitSize()
{
    setImplicitSize(boxFor(m_size), boxFor(m_size));
}

void SymbolIcon::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    draw(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_symbol, m_color);
}

void SymbolIcon::draw(QPainter *painter, const QRectF &box, const QString &symbol, const QColor &color)
{
    const qreal side = box.width();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // name() below yields #rrggbb without alpha, so transparency has to go through the painter.
    painter->setOpacity(color.alphaF());
    const QColor solid = QColor(color.red(), color.green(), color.blue());

    const QString file = SymbolTable::file(symbol);
    if (!file.isEmpty()) {
        QByteArray svg = svgSource(file);
        svg.replace("currentColor", solid.name().toLatin1());
        QSvgRenderer renderer(svg);
        if (renderer.isValid()) {
            renderer.render(painter, box);
            painter->restore();
            return;
        }
    }
    // A side of 24 gives a pen of 2; below 12 the pen stays at 1.
    QPen pen(solid, std::max(1.0, side / 12));
    painter->setPen(pen);
    const QRectF inner = box.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12);
    painter->drawRoundedRect(inner, side * 0.12, side * 0.12);
    painter->drawLine(inner.topLeft(), inner.bottomRight());
    painter->drawLine(inner.topRight(), inner.bottomLeft());
    painter->restore();
}
