#pragma once

#include "QmlScene.h"
#include "StoreWorld.h"

#include <QQuickItem>

#include <memory>

// The main window's root view on a real store over a simulated Mac, shown in a
// window of its own at the main window's default size.
class ShellScene
{
public:
    // `prepare` sets up the simulated Mac, and `services` the store's services,
    // before the store and the view are built; `machine` names the simulated Mac.
    explicit ShellScene(const QByteArray &catalog = QByteArray(), bool splash = false,
                        const std::function<void(SimMac &)> &prepare = {},
                        const std::function<void(AppModel::Services &)> &services = {},
                        const QString &machine = QStringLiteral("laptop"));

    AppModel &app() { return m_app; }
    QmlScene &scene() { return *m_scene; }

    // An item by a path of object names ("card-dock/switch"), each found below
    // the one before; nullptr when any is missing (or hidden, when `onScreen`).
    QQuickItem *item(const QString &path, bool onScreen = true) const;
    // Clicks the centre of an item once it is on screen, first scrolling it into
    // view in its list; false when it never shows.
    bool click(const QString &path);
    // Opens a page as the sidebar does and waits until its view is built.
    bool open(const QString &page, const QString &category = QString());
    // The page view shown ("page-history"), or nullptr.
    QQuickItem *page() const;

    // Runs the event loop until `done` holds; false after 20 s.
    static bool waitFor(const std::function<bool()> &done) { return StoreWorld::waitFor(done); }

    StoreWorld world;

private:
    AppModel &build(const std::function<void(SimMac &)> &prepare,
                    const std::function<void(AppModel::Services &)> &services);

    AppModel &m_app;
    std::unique_ptr<QmlScene> m_scene;
};
