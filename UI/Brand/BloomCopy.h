#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A blurred copy of the painted items inside `source` (VectorShape, SymbolIcon and the
// like), drawn where they stand relative to this item, with their transforms and
// opacities, and blurred as a Gaussian of `sigma` points. It is drawn again only when
// a property of the content or of the copy changes, never just because a frame is drawn.
class BloomCopy : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal sigma READ sigma WRITE setSigma NOTIFY sigmaChanged)
    Q_PROPERTY(int paints READ paints)
    QML_ELEMENT

public:
    explicit BloomCopy(QQuickItem *parent = nullptr);
    ~BloomCopy() override;

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    Q_SIGNAL void sourceChanged();

    qreal sigma() const { return m_sigma; }
    void setSigma(qreal sigma);
    Q_SIGNAL void sigmaChanged();

    // How many times the copy has been drawn.
    int paints() const { return m_paints; }

    void paint(QPainter *painter) override;

private:
    Q_SLOT void contentChanged();
    Q_SLOT void rewatchSoon();
    void rewatch();
    void watch(QObject *object);
    void watchTree(QQuickItem *item);
    void drawTree(QPainter &painter, const QTransform &base, QQuickItem *item, qreal opacity) const;

    QPointer<QQuickItem> m_source;
    qreal m_sigma = 1;
    int m_paints = 0;
    bool m_rewatchPending = false;
    QList<QMetaObject::Connection> m_watched;
};
