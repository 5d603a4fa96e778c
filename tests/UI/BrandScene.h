/*
 * Shows a QML snippet in its own window so that brand tests can look up its parts and grab its
 * pixels. The fixture provides the simulated Mac and the application that a scene needs, so a
 * scene has to be created inside a test using it.
 */
#pragma once

#include "support/SimMac.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

// One QML item shown in a window of its own, rendered offscreen.
class Scene
{
public:
    Scene(const QByteArray &qml, QSize size, const QColor &background = Qt::black)
    {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\nimport Zorvek\n") + qml, QUrl("qrc:/scene.qml"));
        m_item.reset(qobject_cast<QQuickItem *>(component.create()));
        // A snippet that fails to load is reported as a test failure and leaves the item null, so
        // find() must not be called afterwards.
        if (!m_item)
            ADD_FAILURE() << component.errorString().toStdString();
        else
            m_item->setParentItem(m_window.contentItem());
        m_window.resize(size);
        m_window.setColor(background);
        m_window.show();
    }

    QQuickItem *item() const { return m_item.get(); }
    template<typename T>
    T *find(const char *name) const { return m_item->findChild<T *>(QString::fromLatin1(name)); }
    QImage grab() { return m_window.grabWindow(); }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    // Declared last, so the item is destroyed before the window and engine it depends on.
    std::unique_ptr<QQuickItem> m_item;
};

// A simulated Mac for the stored settings, and the application the scenes need.
class BrandScene : public testing::Test
{
protected:
    SimMac mac;
    // QGuiApplication keeps referring to argc and argv, so they are members declared before it and
    // outlive it.
    int argc = 1;
    char name[8] = "brand";
    char *argv[1] = {name};
    QGuiApplication app{argc, argv};

    void animations(const char *value)
    {
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "-string", value}).status, 0);
    }
};
