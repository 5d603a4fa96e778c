/*
 * Puts the main window's root view on a store over a simulated Mac and drives it by object names.
 * Construction runs the caller's preparations first, then builds the store, then the view that
 * receives the model. Afterwards clicks and page changes run the event loop until the wanted item
 * appears, so callers get false instead of acting on an item that is not there yet.
 */
#include "ShellScene.h"

#include "ItemPath.h"
#include "PageRoute.h"

#include <gtest/gtest.h>

// m_app is bound by build(), which uses world, so world must stay declared before m_app in the
// class.
ShellScene::ShellScene(const QByteArray &catalog, bool splash, const std::function<void(SimMac &)> &prepare,
                       const std::function<void(AppModel::Services &)> &services, const QString &machine)
    : world(catalog, machine)
    , m_app(build(prepare, services))
{
    m_scene = std::make_unique<QmlScene>(
        "RootView {}",
        QVariantMap{{QStringLiteral("app"), QVariant::fromValue(&m_app)}, {QStringLiteral("splash"), splash}},
        QSize(1440, 900));
    // A QML error is recorded as a test failure, but the constructor still completes.
    EXPECT_TRUE(m_scene->error().isEmpty()) << m_scene->error().toStdString();
}

AppModel &ShellScene::build(const std::function<void(SimMac &)> &prepare,
                            const std::function<void(AppModel::Services &)> &services)
{
    // Both callbacks must run before world.store(), so that the store starts with the prepared Mac
    // and services.
    if (prepare)
        prepare(world.mac);
    if (services)
        services(world.services);
    return world.store();
}

QQuickItem *ShellScene::item(const QString &path, bool onScreen) const
{
    return ItemPath::find(m_scene->root(), path, onScreen);
}

bool ShellScene::click(const QString &path)
{
    QQuickItem *target = nullptr;
    // The wait's condition also stores the item it found, so target is set once the wait succeeds.
    if (!waitFor([&] { return (target = item(path)) != nullptr; }))
        return false;
    ItemPath::click(m_scene->window(), target);
    return true;
}

bool ShellScene::open(const QString &page, const QString &category)
{
    if (!m_app.open(page, category))
        return false;
    // The name comes from the page the model now holds, so ("tweaks", "All") waits for
    // "page-tweaks-All".
    const QString name = QStringLiteral("page-") + PageRoute::identityOf(m_app.page());
    return waitFor([&] { return item(name) != nullptr; });
}

QQuickItem *ShellScene::page() const
{
    return item(QStringLiteral("page-") + PageRoute::identityOf(m_app.page()));
}
