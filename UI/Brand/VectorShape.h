#pragma once

#include "Brand/PathData.h"

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// One of the brand's outlines, fitted into the item's frame with its proportions kept
// and filled with a colour. `outline` names the outline: "barLeft", "barCenter",
// "barRight", or "glyph0" to "glyph5" for the letters of the wordmark.
class VectorShape : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString outline READ outline WRITE setOutline NOTIFY outlineChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(Qt::FillRule fillRule READ fillRule WRITE setFillRule NOTIFY fillRuleChanged)
    Q_PROPERTY(bool accent READ accent NOTIFY outlineChanged)
    QML_ELEMENT

public:
    explicit VectorShape(QQuickItem *parent = nullptr);

    QString outline() const { return m_outline; }
    void setOutline(const QString &outline);
    Q_SIGNAL void outlineChanged();

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    Q_SIGNAL void colorChanged();

    Qt::FillRule fillRule() const { return m_fillRule; }
    void setFillRule(Qt::FillRule rule);
    Q_SIGNAL void fillRuleChanged();

    // Whether a letter of the wordmark is drawn in the accent colour (false for the bars).
    bool accent() const { return m_accent; }

    // The outlines given in `space`, scaled to fit `rect` and centred in it.
    static QPainterPath fitted(const Subpaths &subpaths, QSizeF space, const QRectF &rect);

    void paint(QPainter *painter) override;

private:
    QString m_outline;
    QColor m_color = Qt::white;
    Qt::FillRule m_fillRule = Qt::WindingFill;
    const Subpaths *m_subpaths = nullptr;
    QSizeF m_space;
    bool m_accent = false;
};
