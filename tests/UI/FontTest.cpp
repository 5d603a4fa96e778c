/*
 * Checks that registering a folder of font files makes its faces available from Qt's font
 * database, and that a PostScript name then yields the matching font. Sizes and faces are read
 * through QFontInfo, which reports what Qt matched and not merely what was requested. Each test
 * creates its own GuiApp first, because the font database needs a running application.
 */
#include "QmlScene.h"
#include "ZorFont.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kFonts = QStringLiteral(ZORVEK_SOURCE_DIR "/Resources/Fonts");

} // namespace

TEST(ZorFont, EveryNameResolvesToItsShippedFace)
{
    GuiApp app;
    ZorFont::registerFrom(kFonts);
    // The second call shows that registering the same folder again does not disturb the lookups.
    ZorFont::registerFrom(kFonts);
    for (const ZorFont::Face &face : ZorFont::faces()) {
        SCOPED_TRACE(face.postScriptName);
        const QFontInfo info(ZorFont::font(QString::fromLatin1(face.postScriptName), 14));
        EXPECT_EQ(info.family(), QString::fromLatin1(face.family));
        EXPECT_EQ(info.weight(), face.weight);
        EXPECT_EQ(info.pixelSize(), 14);
    }
}

TEST(ZorFont, UnknownNameGivesTheSystemFontAtTheSize)
{
    GuiApp app;
    ZorFont::registerFrom(kFonts);
    const QFont f = ZorFont::font(QStringLiteral("Helvetica-Nope"), 20, 0.5);
    EXPECT_EQ(QFontInfo(f).pixelSize(), 20);
    // A default QFont carries the application's family, so this compares against whatever the
    // system provides.
    EXPECT_EQ(f.family(), QFont().family());
    EXPECT_DOUBLE_EQ(f.letterSpacing(), 0.5);
}

TEST(ZorFont, RegistersOnlyLowerCaseTtfFiles)
{
    GuiApp app;
    QTemporaryDir dir;
    // Three real fonts of different families are copied, so each family found tells which file was
    // taken, and only the file name can be the reason for leaving one out.
    ASSERT_TRUE(QFile::copy(kFonts + "/Manrope-Bold.ttf", dir.filePath("A.ttf")));
    ASSERT_TRUE(QFile::copy(kFonts + "/Unbounded-SemiBold.ttf", dir.filePath("B.TTF")));
    ASSERT_TRUE(QFile::copy(kFonts + "/IBMPlexMono-Regular.ttf", dir.filePath("C.otf")));
    ZorFont::registerFrom(dir.path());
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains("Manrope"));
    EXPECT_FALSE(families.contains("Unbounded"));
    EXPECT_FALSE(families.contains("IBM Plex Mono"));
}

TEST(ZorFont, MissingFolderIsHarmless)
{
    GuiApp app;
    const QStringList before = QFontDatabase::families();
    ZorFont::registerFrom(QStringLiteral("/nonexistent/Fonts"));
    EXPECT_EQ(QFontDatabase::families(), before);
    // The shipped fonts still register afterwards.
    ZorFont::registerFonts();
    EXPECT_TRUE(QFontDatabase::families().contains("Manrope"));
}
