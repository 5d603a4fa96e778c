/*
 * Checks which property lists the reader takes and which it refuses, mostly with inputs put
 * together byte by byte. The builders exist because a cycle, a dangling reference or a false
 * length has to be written by hand. One fixture with a NUL inside UTF-16 text goes through the
 * reader directly and then through the simulated defaults tool, and both must show the same
 * replacement character.
 */
#include "Platform/BinaryPlistGuard.h"
#include "Platform/Plist.h"

#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened is recorded as a failure, but the caller goes on with an empty
// array.
QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(ZORVEK_FIXTURES "/plist/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// A binary property list from its objects (each a marker byte and its contents),
// object 0 at the top, references one byte wide.
QByteArray binaryPlist(const QList<QByteArray> &objects)
{
    QByteArray bytes = "bplist00";
    QList<quint64> offsets;
    // Each offset is noted before its object is appended, so the first is 8, right after the
    // header. An array with one reference (5 bytes) and an integer (2 bytes) give offsets 8 and 13
    // and a table at 15.
    for (const QByteArray &o : objects) {
        offsets << quint64(bytes.size());
        bytes += o;
    }
    const quint64 table = quint64(bytes.size());
    for (const quint64 offset : offsets) {
        char be[8];
        qToBigEndian(offset, be);
        bytes.append(be, 8);
    }
    // Bytes 16 to 23, the index of the top object, stay zero, which is what makes object 0 the
    // top.
    QByteArray trailer(32, '\0');
    trailer[6] = 8; // offset size
    trailer[7] = 4; // reference size
    qToBigEndian(quint64(objects.size()), trailer.data() + 8);
    qToBigEndian(table, trailer.data() + 24);
    return bytes + trailer;
}

// Four bytes, big-endian, to match the reference size in the trailer. The deepest case has 10001
// objects, more than one byte could number.
QByteArray ref(quint32 index)
{
    QByteArray be(4, '\0');
    qToBigEndian(index, be.data());
    return be;
}

// Arrays nested `levels` deep, the innermost holding the integer 1; every array
// refers to the next one `width` times.
QByteArray nestedArrays(int levels, int width = 1)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i) {
        // The low half of the marker is the element count, so width must stay below 15, the value
        // that announces a separate count. A width of 2 gives A2.
        QByteArray array(1, char(0xA0 | width));
        for (int k = 0; k < width; ++k)
            array += ref(quint32(i + 1));
        objects << array;
    }
    objects << QByteArray::fromHex("1001");
    return binaryPlist(objects);
}

// N includes the terminator, hence the minus one. Taking the length from the array keeps a NUL in
// the middle, where a plain char pointer would end the text.
template <qsizetype N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QByteArray nestedXml(int levels)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels) + "<true/>"
           + QByteArray("</array>").repeated(levels) + "</plist>";
}

} // namespace

TEST(Plist, NulInsideAUtf16StringIsReadAsAReplacementCharacter)
{
    const auto v = Plist::parse(fixture(QStringLiteral("nul-in-utf16.plist")));
    ASSERT_TRUE(v);
    const QVariantMap info = v->toMap();
    EXPECT_EQ(info.value("CFBundleName").toString(), QStringLiteral("Night\u00e9\uFFFDRaid"));
    EXPECT_EQ(info.value(QStringLiteral("Night\u00e9\uFFFDKey")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(info.value("LSApplicationCategoryType").toString(), QStringLiteral("public.app-category.action-games"));
    // What is read writes back and reads the same in both forms.
    EXPECT_EQ(Plist::parse(Plist::toXml(*v)), v);
    EXPECT_EQ(Plist::parse(Plist::toBinary(*v)), v);
}

TEST(Plist, ShapesThatWouldStopTheReaderAreRefused)
{
    // Both builders put a scalar inside the innermost array, and it does not count: kMaxDepth
    // arrays around it are still read.
    const int limit = BinaryPlistGuard::kMaxDepth;
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool readable;
    };
    // Repetition costs nothing in bytes but doubles the values at each level: 12 levels make 4096
    // and pass, 27 do not. The text case claims 255 UTF-16 units, 510 bytes, in a file of 53.
    const QList<Case> cases = {
        {"XML with a NUL byte in a text", bytes("<plist version=\"1.0\"><string>a\0b</string></plist>"), false},
        {"XML with a NUL byte in a key", bytes("<plist version=\"1.0\"><dict><key>a\0b</key><true/></dict></plist>"), false},
        {"XML at the nesting limit", nestedXml(limit), true},
        {"XML past the nesting limit", nestedXml(limit + 1), false},
        {"binary at the nesting limit", nestedArrays(limit), true},
        {"binary past the nesting limit", nestedArrays(limit + 1), false},
        {"binary nested ten thousand deep", nestedArrays(10000), false},
        // 509 bytes that libplist would expand into 2^27 values.
        {"binary repeating one array", nestedArrays(27, 2), false},
        {"binary repeating within the limit", nestedArrays(12, 2), true},
        {"binary array holding itself", binaryPlist({QByteArray::fromHex("A1") + ref(0)}), false},
        {"binary reference past the table", binaryPlist({QByteArray::fromHex("A1") + ref(7)}), false},
        {"binary text longer than the file", binaryPlist({QByteArray::fromHex("6F10FF") + "ab"}), false},
        {"binary trailer only", QByteArray("bplist00") + QByteArray(32, '\0'), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Plist::parse(c.bytes).has_value(), c.readable) << c.what;
}

TEST(Plist, MacsimDefaultsReadsAPreferencesFileWithNulInAText)
{
    SimMac mac;
    const QString prefs = mac.home() + QStringLiteral("/Library/Preferences");
    QDir().mkpath(prefs);
    QFile f(prefs + QStringLiteral("/com.example.nightraid.plist"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixture(QStringLiteral("nul-in-utf16.plist")));
    f.close();
    const ShellResult all = mac.tool(QStringLiteral("defaults"), {"read", "com.example.nightraid"});
    EXPECT_EQ(all.status, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("CFBundleName = \"Night\\U00e9\\UfffdRaid\";"))) << all.out.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("\"Night\\U00e9\\UfffdKey\" = kept;"))) << all.out.toStdString();
    // Reading a single key prints the text as it is, while the listing of the whole domain above
    // quotes and escapes it.
    const ShellResult one = mac.tool(QStringLiteral("defaults"), {"read", "com.example.nightraid", "CFBundleName"});
    EXPECT_EQ(one.status, 0) << one.err.toStdString();
    EXPECT_EQ(one.out, QStringLiteral("Night\u00e9\uFFFDRaid"));
}
