/*
 * Loads an inline QML scene that uses the module's theme and compares its colours with the palette
 * before and after a switch. The scene is built once and kept through the switch, so its accent
 * shows whether live bindings follow.
 */
#include "Theme.h"

#include "support/SimMac.h"

#include <QColor>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

TEST(QmlModule, ThemeAndGradientsFollowThePalette)
{
    SimMac mac;
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must
    // outlive it.
    int argc = 1;
    char name[] = "ui";
    char *argv[] = {name};
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent c(&engine);
    c.setData(R"(
        import QtQuick
        import Zorvek
        Item {
            property color accent: Theme.accent
            property color twelve: Theme.palette[12]
            property color faint: Theme.alpha(Theme.accent, 0.06)
            property Gradient glow: GlowBarGradient {}
            Component { id: fresh; GlowBarGradient {} }
            function glowStart() { return fresh.createObject(null).stops[0].color }
        })", QUrl(QStringLiteral("qrc:/test.qml")));
    std::unique_ptr<QObject> root(c.create());
    ASSERT_TRUE(root) << c.errorString().toStdString();
    EXPECT_EQ(root->property("accent").value<QColor>(), QColor("#8EF012"));
    EXPECT_EQ(root->property("twelve").value<QColor>(), QColor("#8EF012"));
    // The alpha channel is stored as a scaled integer, so 0.06 comes back only approximately.
    EXPECT_NEAR(root->property("faint").value<QColor>().alphaF(), 0.06, 0.005);

    Theme::apply(QStringLiteral("extreme"));
    QVariant start;
    // The gradient is created after the switch, so its first stop comes from the new palette.
    QMetaObject::invokeMethod(root.get(), "glowStart", Q_RETURN_ARG(QVariant, start));
    EXPECT_EQ(start.value<QColor>(), QColor("#9A4C0C"));
    EXPECT_EQ(root->property("accent").value<QColor>(), QColor("#FF7A00"));
}
