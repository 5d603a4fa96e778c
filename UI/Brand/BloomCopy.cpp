/*
 * Paints a blurred copy of what lies under another item. rewatch() connects to the change signals
 * of the source's descendants, so a changed property asks for a repaint and a changed tree asks
 * for a new round of connections. paint() then walks the same tree, has the painted items draw
 * themselves into an image, blurs it and draws the result over this item's area. m_watched holds
 * the connections, which are dropped before new ones are made.
 */
#include "Brand/BloomCopy.h"

#include "Brand/GaussianBlur.h"

#include <QImage>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPainter>
#include <QQmlListReference>
#include <QQuickTransform>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

BloomCopy::BloomCopy(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

BloomCopy::~BloomCopy()
{
    // The connections go first, so that a watched item cannot call back while the base classes are
    // being torn down.
    for (const QMetaObject::Connection &c : std::as_const(m_watched))
        disconnect(c);
}

void BloomCopy::setSource(QQuickItem *source)
{
    if (source == m_source)
        return;
    m_source = source;
    rewatch();
    emit sourceChanged();
}

void BloomCopy::setSigma(qreal sigma)
{
    if (qFuzzyCompare(sigma, m_sigma))
        return;
    m_sigma = sigma;
    update();
    emit sigmaChanged();
}

void BloomCopy::contentChanged()
{
    update();
}

// Gathers a burst of tree changes into one rewatch() from the event loop. The delay also matters
// when an item is destroyed, as the tree should not be walked in the middle of that.
void BloomCopy::rewatchSoon()
{
    // Items being created are still getting their properties and transforms.
    if (m_rewatchPending)
        return;
    m_rewatchPending = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the walk, so that a change arriving during it can schedule another one.
        m_rewatchPending = false;
        rewatch();
    }, Qt::QueuedConnection);
}

void BloomCopy::rewatch()
{
    for (const QMetaObject::Connection &c : std::as_const(m_watched))
        disconnect(c);
    m_watched.clear();
    if (m_source) {
        // The source itself is watched just for its children, since drawTree paints what is below
        // it and not the source.
        m_watched << connect(m_source, &QQuickItem::childrenChanged, this, &BloomCopy::rewatchSoon);
        for (QQuickItem *child : m_source->childItems())
            watchTree(child);
    }
    update();
}

// Any change of a property the object announces may change what it draws.
void BloomCopy::watch(QObject *object)
{
    // The signals are found at run time, so the connection needs the slot as a QMetaMethod;
    // contentChanged has to remain a slot for the lookup by name to work.
    static const QMetaMethod changed = staticMetaObject.method(staticMetaObject.indexOfSlot("contentChanged()"));
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            m_watched << connect(object, property.notifySignal(), this, changed);
    }
}

void BloomCopy::watchTree(QQuickItem *item)
{
    watch(item);
    m_watched << connect(item, &QQuickItem::childrenChanged, this, &BloomCopy::rewatchSoon);
    m_watched << connect(item, &QObject::destroyed, this, &BloomCopy::rewatchSoon);
    // Transforms are objects in a list, and a change inside one is announced by that object and
    // not by the item, so they are watched separately.
    QQmlListReference transforms(item, "transform");
    for (qsizetype i = 0; i < transforms.count(); ++i)
        if (QObject *transform = transforms.at(i))
            watch(transform);
    for (QQuickItem *child : item->childItems())
        watchTree(child);
}

void BloomCopy::drawTree(QPainter &painter, const QTransform &base, QQuickItem *item, qreal opacity) const
{
    QList<QQuickItem *> children = item->childItems();
    // Siblings are painted by rising z; the stable sort keeps those with equal z in child order.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : std::as_const(children)) {
        // Opacity multiplies down the tree: 0.5 inside 0.5 shows at 0.25. A hidden or fully
        // transparent item takes its whole subtree with it.
        const qreal shown = opacity * child->opacity();
        if (!child->isVisible() || shown <= 0)
            continue;
        // Other kinds of item draw nothing themselves here, but their children are still visited
        // below.
        if (auto *painted = qobject_cast<QQuickPaintedItem *>(child); painted && !painted->size().isEmpty()) {
            // From the item's coordinates to this item's, then through `base` to the layer's
            // pixels.
            const QTransform place = child->itemTransform(const_cast<BloomCopy *>(this), nullptr) * base;
            const QRectF frame(QPointF(0, 0), painted->size());
            const auto paintItem = [&](QPainter &p) {
                p.setClipRect(frame);
                if (painted->fillColor().alpha() > 0)
                    p.fillRect(frame, painted->fillColor());
                painted->paint(&p);
            };
            if (shown >= 1) {
                painter.save();
                painter.setTransform(place);
                paintItem(painter);
                painter.restore();
            } else {
                // Painted on its own first, so that the item fades as a whole.
                const QRect area = place.mapRect(frame).toAlignedRect()
                                   & QRect(0, 0, painter.device()->width(), painter.device()->height());
                if (!area.isEmpty()) {
                    QImage alone(area.size(), QImage::Format_ARGB32_Premultiplied);
                    alone.fill(Qt::transparent);
                    QPainter p(&alone);
                    // Shifts the drawing so that the area's top left corner lands on the small
                    // image's origin: with an area at 30, 40, layer pixel 30, 40 becomes 0, 0.
                    p.setTransform(place * QTransform::fromTranslate(-area.x(), -area.y()));
                    paintItem(p);
                    p.end();
                    painter.save();
                    // The small image is already in layer pixels, so it must not be transformed
                    // again.
                    painter.resetTransform();
                    painter.setOpacity(shown);
                    painter.drawImage(area.topLeft(), alone);
                    painter.restore();
                }
            }
        }
        drawTree(painter, base, child, shown);
    }
}

void BloomCopy::paint(QPainter *painter)
{
    ++m_paints;
    if (!m_source || width() <= 0 || height() <= 0)
        return;
    // The layer has the screen's pixel density: a width of 100.5 at a ratio of 1.5 gives 151
    // pixels. Sigma is scaled by the same ratio, so the blur looks equally wide on different
    // screens.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    QImage layer(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        drawTree(p, QTransform::fromScale(ratio, ratio), m_source, 1);
    }
    const QImage copy = GaussianBlur::blurred(layer, m_sigma * ratio);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), copy);
}
