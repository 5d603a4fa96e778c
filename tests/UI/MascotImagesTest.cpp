/*
 * Checks which picture file a mood and an accent lead to, and what is remembered between calls.
 * Each test that loads pictures writes solid colours into a temporary folder, asks for an image
 * and tells by the colour which file was read. Changing or deleting files between two calls shows
 * whether the second one came from the cache.
 */
#include "Brand/MascotImages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr quint32 Green = 0x8EF012;
constexpr quint32 Orange = MascotImages::ExtremeAccent;

// A resource folder with solid-coloured mascot pictures (solid bright pictures come
// through the cut-out unchanged, so the colour tells which file was used).
class Pictures
{
public:
    // Makes the Mascot folder too, as mkpath creates missing parents.
    Pictures() { QDir(m_dir.path()).mkpath(QStringLiteral("Mascot/extreme")); }
    QString root() const { return m_dir.path(); }
    void write(const QString &key, const QColor &color) const
    {
        QImage image(6, 6, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(file(key)));
    }
    QString file(const QString &key) const { return m_dir.path() + "/Mascot/" + key + ".png"; }

private:
    // Deletes the folder with the object, so pictures have to be asked for while it is in scope.
    QTemporaryDir m_dir;
};

// A null image gives an invalid colour, so a missing picture fails the comparison instead of being
// read out of range.
QColor colourOf(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(3, 3);
}

} // namespace

TEST(MascotImages, KeyFollowsTheAccent)
{
    struct Case
    {
        const char *mood;
        quint32 accent;
        const char *key;
    };
    // Only the exact ExtremeAccent selects the extreme folder; another orange, as in the third
    // case, gets the plain key.
    const Case cases[] = {
        {"happy", Green, "mascot-happy"},
        {"wink", Orange, "extreme/mascot-wink"},
        {"cool", 0xFF7A01, "mascot-cool"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MascotImages::key(c.mood, c.accent), QString::fromLatin1(c.key));
}

TEST(MascotImages, PicksTheFolderOfThePalette)
{
    Pictures pics;
    pics.write("mascot-happy", Qt::green);
    pics.write("extreme/mascot-happy", Qt::red);
    EXPECT_EQ(colourOf(MascotImages::image("happy", pics.root(), Green)), QColor(Qt::green));
    EXPECT_EQ(colourOf(MascotImages::image("happy", pics.root(), Orange)), QColor(Qt::red));
}

TEST(MascotImages, MissingOrangePictureFallsBackAndIsCachedUnderItsOwnKey)
{
    Pictures pics;
    pics.write("mascot-cool", Qt::green);
    EXPECT_EQ(colourOf(MascotImages::image("cool", pics.root(), Orange)), QColor(Qt::green));
    // The fallback now sits under extreme/mascot-cool: a new file there is not read.
    pics.write("extreme/mascot-cool", Qt::red);
    // Still green although a red file now exists: the first answer was stored under the key asked
    // for, not the key it was read from.
    EXPECT_EQ(colourOf(MascotImages::image("cool", pics.root(), Orange)), QColor(Qt::green));
}

TEST(MascotImages, KeepsWhatLoadedAndLooksAgainForWhatDidNot)
{
    Pictures pics;
    // A failed lookup must not be remembered, or the file written next would go unnoticed.
    EXPECT_TRUE(MascotImages::image("wink", pics.root(), Green).isNull());
    pics.write("mascot-wink", Qt::blue);
    EXPECT_EQ(colourOf(MascotImages::image("wink", pics.root(), Green)), QColor(Qt::blue));
    QFile::remove(pics.file("mascot-wink"));
    // The file is gone by now, so the blue can only come from the cache.
    EXPECT_EQ(colourOf(MascotImages::image("wink", pics.root(), Green)), QColor(Qt::blue));
}

TEST(MascotImages, UnreadablePicturesAndUnknownMoodsGiveNothing)
{
    Pictures pics;
    QFile broken(pics.file("mascot-thinking"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes the buffered bytes out, so the loader meets a file with content that is no
    // image.
    broken.close();
    EXPECT_TRUE(MascotImages::image("thinking", pics.root(), Green).isNull());

    // The file for "Happy" does exist, so the empty result below comes from the mood being
    // refused, not from a missing picture.
    pics.write("mascot-Happy", Qt::green);
    pics.write("../mascot-x", Qt::green);
    EXPECT_TRUE(MascotImages::image("Happy", pics.root(), Green).isNull());
    EXPECT_TRUE(MascotImages::image("../x", pics.root(), Green).isNull());
}
