/*
 * Loads the gallery scene into a QQuickView and gives back its image or the rectangle of an item.
 * The constructor applies the theme, loads the scene and gathers errors; grab then shows the
 * window and captures it. A caller checks error first, since a failed load still leaves an object
 * behind.
 */
#include "GalleryShot.h"

#include "Theme.h"

#include <QEventLoop>
#include <QQmlError>
#include <QQuickItem>
#include <QTimer>

GalleryShot::GalleryShot(const QString &theme)
    : m_view(std::make_unique<QQuickView>())
{
    Theme::apply(theme);
    m_view->setColor(Qt::black);
    m_view->setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Zorvek/Gallery/Gallery.qml")));
    for (const QQmlError &e : m_view->errors())
        m_error += e.toString() + QLatin1Char('\n');
    if (m_error.isEmpty() && !m_view->rootObject())
        m_error = QStringLiteral("the gallery scene has no root item");
    if (QQuickItem *root = m_view->rootObject())
        m_view->resize(int(root->width()), int(root->height()));
}

QImage GalleryShot::grab(int settleMs)
{
    m_view->show();
    QEventLoop loop;
    // Animations need events to be processed, so the wait is an event loop and not a sleep; at 0
    // ms the timer still fires, once exec runs.
    QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
    loop.exec();
    return m_view->grabWindow();
}

namespace {

// Items made by a Repeater are visual children only, so the search walks the item tree.
QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    // Parent before children, depth first: of several items with one name the first met wins.
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    return nullptr;
}

} // namespace

QRectF GalleryShot::rectOf(const QString &objectName) const
{
    QQuickItem *root = m_view->rootObject();
    QQuickItem *item = root ? findItem(root, objectName) : nullptr;
    if (!item)
        return {};
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
