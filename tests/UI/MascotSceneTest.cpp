/*
 * Follows mascot pictures from QML to the pixels served for them. A small QML object asks
 * MascotImages for an address, and the test then calls the engine's image provider itself, as an
 * Image would, and inspects the result. The address depends on the theme in force, so the theme is
 * applied before the object is created. Both the cut-out pictures and the blurred shadows take
 * this route.
 */
#include "QmlScene.h"
#include "Theme/Theme.h"

#include "support/SimMac.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// What an Image given MascotImages.source(mood) shows: the address, and the picture the
// engine's "mascot" provider serves for it. (Drawing it in a window is left to the
// gallery under Xvfb: the offscreen renderer leaks every image texture at exit.)
struct Shown
{
    QUrl source;
    QImage picture;
};

// Builds a new engine for each call, so the binding is evaluated under the current theme. The mood
// is pasted into the QML text as it is and must hold no quotes or backslashes.
Shown show(const char *mood)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQml\nimport Zorvek\nQtObject { property url source: MascotImages.source(\"")
                          + mood + "\") }",
                      QUrl("qrc:/mascot.qml"));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        // Records the failure and returns an empty result, so the caller can go on.
        ADD_FAILURE() << component.errorString().toStdString();
        return {};
    }
    Shown shown{object->property("source").toUrl(), {}};
    auto *provider = dynamic_cast<QQuickImageProvider *>(engine.imageProvider(shown.source.host()));
    if (provider) {
        QSize size;
        shown.picture = provider->requestImage(shown.source.path().mid(1), &size, QSize());
    }
    return shown;
}

// The application is built after the simulated machine and destroyed before it.
class MascotScene : public testing::Test
{
protected:
    SimMac mac;
    GuiApp app;
};

} // namespace

TEST_F(MascotScene, ViewsGetTheCutOutPictureOfThePalette)
{
    struct Case
    {
        const char *theme;
        const char *mood;
        const char *source;
        QColor accent;
    };
    const Case cases[] = {
        {"dark", "happy", "image://mascot/mascot-happy", QColor(0x8E, 0xF0, 0x12)},
        {"extreme", "cool", "image://mascot/extreme/mascot-cool", QColor(0xFF, 0x7A, 0x00)},
    };
    for (const Case &c : cases) {
        Theme::apply(QString::fromLatin1(c.theme));
        const Shown shown = show(c.mood);
        EXPECT_EQ(shown.source, QUrl(QString::fromLatin1(c.source)));
        // Stops here on another size, since the fixed coordinates below are only meaningful in a
        // picture of 512 by 512.
        ASSERT_EQ(shown.picture.size(), QSize(512, 512)) << c.mood;
        // The dark background is gone at the corners; the feet are in the palette's accent.
        EXPECT_EQ(qAlpha(shown.picture.pixel(4, 4)), 0) << c.mood;
        EXPECT_EQ(qAlpha(shown.picture.pixel(507, 4)), 0) << c.mood;
        const QColor foot = shown.picture.pixelColor(216, 442);
        // The differences of the three channels are added up, so 12 is the allowance for all of
        // them together.
        EXPECT_LE(std::abs(foot.red() - c.accent.red()) + std::abs(foot.green() - c.accent.green())
                      + std::abs(foot.blue() - c.accent.blue()), 12)
            << c.mood << " " << foot.name().toStdString();
    }
}

TEST_F(MascotScene, AMoodWithoutAPictureGivesNoSource)
{
    // Moods are case-sensitive: the lower-case "happy" has a picture, this one gets no address at
    // all.
    EXPECT_TRUE(show("Happy").source.isEmpty());
}

TEST_F(MascotScene, TheShadowIsTheBlurredPictureInItsColourAroundTheFrame)
{
    Theme::apply(QStringLiteral("dark"));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Zorvek\nQtObject {\n"
                      "  property url source: MascotImages.shadow(\"normal\", 7, Qt.rgba(0, 1, 0, 0.5))\n"
                      "  property int margin: MascotImages.shadowMargin(7)\n"
                      "  property url none: MascotImages.shadow(\"Happy\", 7, \"black\") }",
                      QUrl("qrc:/shadow.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_TRUE(object->property("none").toUrl().isEmpty());
    const QUrl source = object->property("source").toUrl();
    const int margin = object->property("margin").toInt();
    EXPECT_EQ(margin, 8);
    auto *provider = dynamic_cast<QQuickImageProvider *>(engine.imageProvider(source.host()));
    ASSERT_NE(provider, nullptr) << source.toString().toStdString();
    // The shadow needs room on both sides of a 74 wide frame: 74 + 2 * 8 = 90.
    const QSize full(74 + 2 * margin, 74 + 2 * margin);
    QSize size;
    // The size is passed as the requested one; the provider has to return an image of just that
    // size and report it as well.
    const QImage shadow = provider->requestImage(source.path().mid(1), &size, full);
    ASSERT_EQ(shadow.size(), full);
    EXPECT_EQ(size, full);
    // Clear at the corners, strongest inside the figure, never beyond the colour's alpha.
    EXPECT_EQ(qAlpha(shadow.pixel(0, 0)), 0);
    int strongest = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            // QImage::pixel gives the colour without premultiplication, so red and blue must be
            // zero at any alpha for a pure green shadow.
            const QRgb p = shadow.pixel(x, y);
            strongest = std::max(strongest, qAlpha(p));
            EXPECT_EQ(qRed(p), 0);
            EXPECT_EQ(qBlue(p), 0);
        }
    // Half opacity is 127.5 of 255, so 128 is the most that rounding allows. The lower bound
    // demands that the blur leaves the inside of the figure almost at full strength.
    EXPECT_GE(strongest, 120);
    EXPECT_LE(strongest, 128);
    // An address that is not a shadow's gives nothing.
    EXPECT_TRUE(provider->requestImage(QStringLiteral("x/zz/mascot-normal"), &size, full).isNull());
}
