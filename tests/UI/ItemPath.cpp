#include "ItemPath.h"

#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

// The first (visible, when `onScreen`) item of that name below `from` in the visual tree.
QQuickItem *below(QQuickItem *from, const QString &name, bool onScreen)
{
    // Depth first: a match nested in an earlier child wins over a direct child that comes later. A
    // skipped hidden child takes its whole subtree with it.
    for (QQuickItem *child : from->childItems()) {
        if (onScreen && !child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = below(child, name, onScreen))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem *ItemPath::find(QQuickItem *root, const QString &path, bool onScreen)
{
    QQuickItem *at = root;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        if (!at)
            return nullptr;
        // The first match is final; a later name missing below it ends in nullptr, without trying
        // another item of the same name.
        at = below(at, name, onScreen);
    }
    return at;
}

void ItemPath::click(QQuickWindow &window, QQuickItem *target)
{
    for (QQuickItem *p = target->parentItem(); p; p = p->parentItem()) {
        if (p->inherits("QQuickFlickable")) {
            const QPointF inContent = target->mapToItem(p->property("contentItem").value<QQuickItem *>(), QPointF());
            const qreal top = p->property("contentY").toReal();
            // Into the middle of the view, clear of the overlays at its bottom.
            if (inContent.y() < top || inContent.y() + target->height() > top + p->height() - 120) {
                const qreal most = qMax(0.0, p->property("contentHeight").toReal() - p->height());
                p->setProperty("contentY", qBound(0.0, inContent.y() - (p->height() - target->height()) / 2, most));
            }
            break;
        }
    }
    QTest::qWait(10);
    // Rows just added sit where their list lays them out only once the window has
    // polished them; before that a click lands on whichever row lies on top.
    QQuickTest::qWaitForPolish(&window);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}
