/*
 * Builds an inline QML scene, shows it in its own window and lets tests look up, read and click
 * its items. The constructor stops at the first failure and keeps the message, so callers check
 * error() before using the scene. Lookups go either through the object tree, hidden items
 * included, or through the visible items of the window.
 */
#include "QmlScene.h"

#include <QEventLoop>
#include <QQmlComponent>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// The module is linked in statically, so its plugin has to be imported by name for "import Zorvek"
// to work.
Q_IMPORT_QML_PLUGIN(ZorvekPlugin)

QmlScene::QmlScene(const QByteArray &qml, QSize size)
    : QmlScene(qml, QVariantMap(), size)
{
}

QmlScene::QmlScene(const QByteArray &qml, const QVariantMap &initial, QSize size)
{
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nimport Zorvek\n" + qml, QUrl(QStringLiteral("qrc:/scene.qml")));
    if (component.isError()) {
        m_error = component.errorString();
        return;
    }
    QObject *object = component.createWithInitialProperties(initial);
    if (!object) {
        m_error = component.errorString();
        return;
    }
    m_root.reset(qobject_cast<QQuickItem *>(object));
    if (!m_root) {
        // The failed cast leaves m_root empty, so nothing else owns the object and it is deleted
        // here.
        delete object;
        m_error = QStringLiteral("the scene's root is not an item");
        return;
    }
    m_root->setParentItem(m_window.contentItem());
    m_window.resize(size);
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        m_error = QStringLiteral("the window was never shown");
}

QmlScene::~QmlScene()
{
    // The item goes first, while the window and the engine it belongs to still exist.
    m_root.reset();
}

QObject *QmlScene::find(const QString &objectName) const
{
    if (!m_root)
        return nullptr;
    if (objectName.isEmpty() || m_root->objectName() == objectName)
        return m_root.get();
    return m_root->findChild<QObject *>(objectName);
}

namespace {

// Searches depth first and skips a hidden item together with everything below it.
QQuickItem *shownBelow(QQuickItem *from, const QString &name)
{
    for (QQuickItem *child : from->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = shownBelow(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem *QmlScene::shown(const QString &objectName)
{
    return shownBelow(m_window.contentItem(), objectName);
}

QVariant QmlScene::get(const QString &objectName, const char *property) const
{
    QObject *o = find(objectName);
    return o ? o->property(property) : QVariant();
}

// A name that is missing or is not an item gives QPointF(), the scene's origin, and click would
// then press there.
QPointF QmlScene::centre(const QString &objectName) const
{
    auto *item = qobject_cast<QQuickItem *>(find(objectName));
    return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF();
}

void QmlScene::click(const QString &objectName)
{
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre(objectName).toPoint());
}

void QmlScene::wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
