#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A band of light across the mark's three bars at rest, for the logo's idle sweep:
// white at 75 % in its middle, fading to nothing at its edges, turned 22 degrees
// clockwise, added to the bars' own colours (`colors`, left to right) and kept inside
// them. `band` is its centre in the mark's 552-unit space; the item has the mark's frame.
class LogoSheen : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal band READ band WRITE setBand NOTIFY bandChanged)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    QML_ELEMENT

public:
    explicit LogoSheen(QQuickItem *parent = nullptr);

    qreal band() const { return m_band; }
    void setBand(qreal band);
    Q_SIGNAL void bandChanged();

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);
    Q_SIGNAL void colorsChanged();

    void paint(QPainter *painter) override;

private:
    qreal m_band = -300;
    QList<QColor> m_colors;
};
