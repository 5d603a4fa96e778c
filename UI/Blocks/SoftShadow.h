#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <cmath>

// The glow behind a rounded rectangle, painted on the CPU: the shape blurred as a
// Gaussian blur of `radius` pixels spreads it, in `color`. Give it the shape's frame
// (anchors.fill: face) and corner radius; it reaches beyond the frame by `margin`, as
// far as the blur does (its anchors' margins are kept at -margin). The blurred
// coverage is kept as a mask and only tinted again when just the colour changes.
class SoftShadow : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal sigma READ sigma NOTIFY radiusChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY radiusChanged)
    QML_ELEMENT

public:
    // The coverage of a rounded rectangle convolved with a Gaussian of `sigma`,
    // sampled at the centres of `pixels` laid over a frame of `frame` units; the
    // shape lies `margin` units inside the frame.
    static QImage mask(QSize pixels, QSizeF frame, qreal margin, qreal corner, qreal sigma);
    static qreal sigmaFor(qreal radius) { return std::max(0.1, (radius + 1) / 3.3333); }
    static qreal marginFor(qreal radius) { return std::ceil(3 * sigmaFor(radius)); }

    explicit SoftShadow(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    Q_SIGNAL void radiusChanged();

    qreal cornerRadius() const { return m_corner; }
    void setCornerRadius(qreal corner);
    Q_SIGNAL void cornerRadiusChanged();

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    Q_SIGNAL void colorChanged();

    qreal sigma() const { return sigmaFor(m_radius); }
    qreal margin() const { return marginFor(m_radius); }

    // The mask last painted (Format_Alpha8, null before the first paint).
    const QImage &currentMask() const { return m_mask; }

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    bool drawsNothing() const;
    void reach();

    qreal m_radius = 8;
    qreal m_corner = 0;
    QColor m_color = Qt::black;
    bool m_wasHidden = false;
    // What m_mask was computed for.
    QSize m_maskPixels;
    QSizeF m_maskFrame;
    qreal m_maskCorner = -1;
    qreal m_maskSigma = -1;
    QImage m_mask;
};
