#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A system symbol by name, drawn in one colour at a point size. A name without an
// icon draws a crossed box so that it shows on screen.
class SymbolIcon : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool mapped READ mapped NOTIFY symbolChanged)
    QML_ELEMENT

public:
    explicit SymbolIcon(QQuickItem *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    Q_SIGNAL void symbolChanged();

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    Q_SIGNAL void colorChanged();

    qreal size() const { return m_size; }
    void setSize(qreal size);
    Q_SIGNAL void sizeChanged();

    bool mapped() const { return !m_file.isEmpty(); }

    void paint(QPainter *painter) override;

    // Draws a symbol into a square box, as the item does (also outside a scene).
    static void draw(QPainter *painter, const QRectF &box, const QString &symbol, const QColor &color);

    // The square a symbol of a point size takes, in points.
    static qreal boxFor(qreal size) { return size * 1.25; }

private:
    void updateImplicitSize();

    QString m_symbol;
    QString m_file;
    QColor m_color = Qt::white;
    qreal m_size = 13;
};
