#pragma once

#include "SceneRenderer.h"

#include <QByteArray>

#include <QGuiApplication>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>

#include <memory>

// The application object a test of views needs; one per test process. Scenes are
// drawn by the renderer the program draws with.
struct GuiApp {
    bool renderer = (SceneRenderer::choose(), true);
    int argc = 1;
    char name[8] = "ui";
    char *argv[1] = {name};
    QGuiApplication app{argc, argv};
};

// An inline QML scene (with `import Zorvek`) shown in a window of its own.
class QmlScene
{
public:
    explicit QmlScene(const QByteArray &qml, QSize size = QSize(600, 400));
    // The root's properties are set before it completes (a store, a flag).
    QmlScene(const QByteArray &qml, const QVariantMap &initial, QSize size);
    ~QmlScene();

    // Empty when the scene was built.
    QString error() const { return m_error; }
    QQuickItem *root() const { return m_root.get(); }
    QQuickWindow &window() { return m_window; }

    // A property of the item with an objectName (the root for an empty name).
    QVariant get(const QString &objectName, const char *property) const;
    QObject *find(const QString &objectName) const;
    // The first item of that name shown anywhere in the window, popups included.
    QQuickItem *shown(const QString &objectName);
    // The scene point at the centre of a named item.
    QPointF centre(const QString &objectName) const;
    void click(const QString &objectName);

    // Runs the event loop for a while (animations advance).
    static void wait(int ms);

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    QString m_error;
};
