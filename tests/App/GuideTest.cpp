// The install-guide picture, written by the program as a user runs it.
#include "Pictures.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "Palette.h"
#include "Theme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct GuideRun
{
    int status = -1;
    QString out;
};

GuideRun renderGuide(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), {QStringLiteral("--render-dmg-guide"), path});
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

QColor accentOf(const QString &theme)
{
    return Theme::color(Palette::forTheme(theme)[Palette::accent]);
}

} // namespace

TEST(Guide, DrawnAtScaleTwoInTheStoredThemeWithItsGlows)
{
    for (const QString theme : {"dark", "extreme"}) {
        SCOPED_TRACE(theme.toStdString());
        SimMac mac;
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "theme", "-string", theme}).status, 0);
        const QString path = mac.tempDir() + "/guide.png";
        const GuideRun r = renderGuide(path);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, path + "\n");

        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(2200, 1520));
        // Four number circles (42 points across, four pixels a point) and the wordmark's
        // letters in this theme's accent, none in the other's.
        const QString other = theme == "dark" ? "extreme" : "dark";
        EXPECT_GT(pixelsNear(image, accentOf(theme), 3), 4 * 4 * 1200);
        EXPECT_EQ(pixelsNear(image, accentOf(other), 3), 0);
        // The circles' glow: accent shades fading into the backdrop around them
        // (about 10000 pixels). Without it only the circles' rims and the logo's
        // bloom show such shades (about 3000).
        EXPECT_GT(faintPixels(image, accentOf(theme)), 6000);
    }
}

TEST(Guide, AFileThatCannotBeWrittenEndsWithStatusOne)
{
    SimMac mac;
    for (const QString &path : {mac.tempDir() + "/missing/guide.png", mac.tempDir()}) {
        SCOPED_TRACE(path.toStdString());
        const GuideRun r = renderGuide(path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "Could not write the guide to " + path + ".\n");
    }
    EXPECT_FALSE(QFile::exists(mac.tempDir() + "/missing"));
}
