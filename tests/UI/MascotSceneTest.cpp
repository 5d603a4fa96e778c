#include "QmlScene.h"
#include "Theme/Theme.h"

#include "support/SimMac.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

class MascotScene : public testing::Test
{
protected:
    SimMac mac;
    GuiApp app;
};

const char *const Picture = R"(
    Image {
        property string mood
        width: 256; height: 256
        source: MascotImages.source(mood)
    })";

} // namespace

TEST_F(MascotScene, ViewsShowTheCutOutPictureOfThePalette)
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
        QmlScene scene(QByteArray(Picture).replace("property string mood", QByteArray("property string mood: \"") + c.mood + "\""),
                       {256, 256});
        ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
        EXPECT_EQ(scene.get("", "source").toUrl(), QUrl(QString::fromLatin1(c.source)));
        scene.window().setColor(Qt::white);
        const QImage image = scene.window().grabWindow();
        // The dark background is gone: the white window shows through at the corners.
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << c.mood;
        EXPECT_EQ(image.pixelColor(253, 2), QColor(Qt::white)) << c.mood;
        // The feet are in the palette's accent.
        const QColor foot = image.pixelColor(108, 221);
        EXPECT_LE(std::abs(foot.red() - c.accent.red()) + std::abs(foot.green() - c.accent.green())
                      + std::abs(foot.blue() - c.accent.blue()), 12)
            << c.mood << " " << foot.name().toStdString();
    }
}

TEST_F(MascotScene, AMoodWithoutAPictureGivesNoSource)
{
    QmlScene scene(QByteArray(Picture).replace("property string mood", "property string mood: \"Happy\""), {256, 256});
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    EXPECT_TRUE(scene.get("", "source").toUrl().isEmpty());
}
