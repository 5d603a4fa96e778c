#include "QmlScene.h"

#include "support/SimMac.h"

#include <QTest>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <cstddef>
// The sanitizer runtime's allocator count (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the allocator has handed out and not had back.
long long held()
{
#ifdef __SANITIZE_ADDRESS__
    return (long long)__sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return (long long)(m.uordblks + m.hblkhd);
#endif
}

// Cards nested inside one another, an inset with a button in the middle, and a
// spinner that changes the scene every frame.
QByteArray nested(int depth)
{
    QByteArray qml = "Item {\n width: 300; height: 300\n";
    for (int i = 0; i < depth; ++i)
        qml += "Card { objectName: \"lit\"; anchors.fill: parent; h: 1; v: 1\n";
    qml += "Inset { objectName: \"lit\"; width: 60; height: 40\n"
           "MouseArea { objectName: \"button\"; width: 20; height: 20; hoverEnabled: true } }\n";
    for (int i = 0; i < depth; ++i)
        qml += "}\n";
    qml += "Rectangle { width: 4; height: 4; NumberAnimation on rotation "
           "{ from: 0; to: 360; loops: Animation.Infinite; duration: 1000 } }\n}\n";
    return qml;
}

} // namespace

// With the pointer resting, Qt shows the scene's hovers again on every frame that
// changes something; that must cost nothing that stays.
TEST(HoverRest, CardsStayLitAroundAHoveredButtonAndHoldNoMoreWhileThePointerRests)
{
    SimMac mac;
    GuiApp app;
    const int depth = 100;
    QmlScene scene(nested(depth), QSize(300, 300));
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    const QList<QObject *> lit = scene.root()->findChildren<QObject *>("lit");
    ASSERT_EQ(lit.size(), depth + 1);
    QObject *button = scene.find("button");

    QTest::mouseMove(&scene.window(), scene.centre("button").toPoint());
    QmlScene::wait(300);
    EXPECT_TRUE(button->property("containsMouse").toBool());
    for (QObject *o : lit)
        ASSERT_TRUE(o->property("hovered").toBool()) << "a card inside the button's went dark";

    int frames = 0;
    QObject::connect(&scene.window(), &QQuickWindow::afterAnimating, [&] { ++frames; });
    const long long before = held();
    QmlScene::wait(3000);
    const long long grown = held() - before;
    ASSERT_GT(frames, 30);
    EXPECT_LT(grown, 32 * 1024) << frames << " frames";

    QTest::mouseMove(&scene.window(), QPoint(-10, -10));
    QmlScene::wait(100);
    for (QObject *o : lit)
        EXPECT_FALSE(o->property("hovered").toBool());
}
