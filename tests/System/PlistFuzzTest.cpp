// Mutated property lists, XML and binary, for a few seconds: none may stop the
// reader, and whatever reads is written back in both forms and read again.
#include "Platform/Plist.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>

namespace {

// This is wall-clock time, so a slower machine gets through fewer mutants, while the fixed seed
// keeps their order the same from run to run.
constexpr qint64 kBudgetMs = 3000;

// The values sit at edges of the format: a negative integer, 2^53 + 1, which a double cannot hold,
// raw bytes with a zero in front, and a character beyond 16 bits that takes a surrogate pair in
// UTF-16.
QVariant sample()
{
    const QVariantMap inner{{"flag", true},
                            {"count", qint64(-42)},
                            {"big", qint64(9007199254740993)},
                            {"ratio", 0.125},
                            {"when", QDateTime(QDate(2026, 12, 21), QTime(4, 55), QTimeZone::utc())},
                            {"blob", QByteArray::fromHex("00ff10deadbeef")},
                            {QStringLiteral("caf\u00e9"), QStringLiteral("\u00fcber \u2192 \U0001F3AE")}};
    return QVariantMap{{"CFBundleName", "Star Courier"},
                       {"LSApplicationCategoryType", "public.app-category.games"},
                       {"list", QVariantList{1, "two", 3.5, false, QVariantList{inner}, QVariantMap{}}},
                       {"inner", inner},
                       {"empty", QString()}};
}

QList<QByteArray> seeds()
{
    // The text of 300 characters is there for its length: a binary marker byte has room for counts
    // up to 14, so a longer one needs a separate integer, here of two bytes.
    QList<QByteArray> list{Plist::toXml(sample()), Plist::toBinary(sample()),
                           Plist::toBinary(QVariantList{QString(300, QLatin1Char('x')), QStringLiteral("\u00e9t\u00e9")}),
                           "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a&amp;b</key><string>&lt;"
                           "&#x263A;</string><key>d</key><data>AAEC\n AwQ=</data><key>r</key><real>-1e308</real>"
                           "</dict></plist>"};
    QFile f(QStringLiteral(ZORVEK_FIXTURES "/plist/nul-in-utf16.plist"));
    // A missing fixture is not reported here. It leaves four seeds, which the size check at the
    // start of the test catches.
    if (f.open(QIODevice::ReadOnly))
        list << f.readAll();
    return list;
}

// Loose tags unbalance the nesting. The rest are things XML or a value type cannot take, such as a
// reference to NUL or to half a surrogate pair, an integer above 2^64, a month 13, and UTF-8
// sequences cut short.
const QList<QByteArray> kTokens = {"<dict>",      "</dict>",   "<array>",       "</array>",  "<key>",
                                   "</key>",      "<string>",  "</string>",     "<integer>", "</integer>",
                                   "<real>",      "<date>",    "<data>",        "<true/>",   "<false/>",
                                   "&#0;",        "&#xD800;",  "&amp;",         "&",         "<![CDATA[",
                                   "]]>",         "<!--",      "-->",           "<?xml",     "99999999999999999999",
                                   "-",           "nan",       "2026-13-45T99:99:99Z", "\xC3", "\xF0\x9F"};

class Mutator
{
public:
    explicit Mutator(quint32 seed) : m_rng(seed) {}

    // Takes its own copy, so the parent in the pool stays as it was. One to six steps run in turn,
    // each on the result of the one before, and a step may leave the array empty for the next.
    QByteArray mutate(QByteArray b, const QList<QByteArray> &others)
    {
        const int steps = 1 + int(pick(6));
        for (int i = 0; i < steps; ++i) {
            // An empty array must not reach pick, whose upper bound would wrap around. Otherwise
            // the position is that of an existing byte, so insertions land before it and not after
            // the end.
            const qsizetype at = b.isEmpty() ? 0 : qsizetype(pick(quint64(b.size())));
            switch (pick(9)) {
            case 0: // flip a bit
                if (!b.isEmpty())
                    b[at] = char(b[at] ^ (1 << pick(8)));
                break;
            case 1: { // an interesting byte
                static const char interesting[] = {0, 1, 0x0F, 0x10, 0x13, 0x1F, 0x5F, 0x6F, char(0x7F), char(0x80),
                                                   char(0xA1), char(0xAF), char(0xD1), char(0xDF), char(0xFF)};
                if (!b.isEmpty())
                    b[at] = interesting[pick(sizeof interesting)];
                break;
            }
            case 2: // a run of random bytes
                for (quint64 n = 1 + pick(8); n > 0; --n)
                    b.insert(at, char(pick(256)));
                break;
            case 3: // remove a range
                b.remove(at, qsizetype(pick(32)));
                break;
            case 4: // repeat a range
                // mid stops at the end of the array, so near the end the repeated piece is shorter
                // than the length drawn.
                b.insert(at, b.mid(at, qsizetype(1 + pick(64))));
                break;
            case 5: // cut the end off
                b.truncate(at);
                break;
            case 6: { // a piece of another list
                const QByteArray &o = others[qsizetype(pick(quint64(others.size())))];
                if (!o.isEmpty()) {
                    const qsizetype from = qsizetype(pick(quint64(o.size())));
                    b.insert(at, o.mid(from, qsizetype(1 + pick(128))));
                }
                break;
            }
            case 7: // an XML token
                b.insert(at, kTokens[qsizetype(pick(quint64(kTokens.size())))]);
                break;
            case 8: { // a number in the binary trailer or offset table
                // 40 bytes are the 8 of the header and the 32 of the trailer; anything shorter
                // cannot hold both.
                if (b.size() < 40)
                    break;
                const qsizetype pos = b.size() - 1 - qsizetype(pick(64));
                static const quint64 numbers[] = {0, 1, 2, 8, 0x7F, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF,
                                                  0xFFFFFFFFFFFFFFFFull};
                const quint64 n = numbers[pick(std::size(numbers))];
                // Writes big-endian, lowest byte at pos and the others before it: 0xFFFF gives six
                // zero bytes, then FF FF. In an array of 40 bytes pos can be as low as -24, and
                // the second condition then stops the loop before it writes.
                for (int k = 0; k < 8 && pos - k >= 0; ++k)
                    b[pos - k] = char((n >> (8 * k)) & 0xFF);
                break;
            }
            }
        }
        return b;
    }

private:
    // n must be at least 1, because the distribution includes both of its ends.
    quint64 pick(quint64 n) { return std::uniform_int_distribution<quint64>(0, n - 1)(m_rng); }

    std::mt19937 m_rng;
};

} // namespace

TEST(PlistFuzz, MutatedPropertyListsNeverStopTheReader)
{
    const QList<QByteArray> base = seeds();
    ASSERT_EQ(base.size(), 5);
    Mutator mutator(31);
    QElapsedTimer clock;
    clock.start();
    int tried = 0, readable = 0;
    QList<QByteArray> pool = base;
    while (clock.elapsed() < kBudgetMs) {
        // The reference is good only until the pool grows further down, which may move its
        // elements. It is not used after mutate.
        const QByteArray &parent = pool[tried % pool.size()];
        const QByteArray bytes = mutator.mutate(parent, base);
        ++tried;
        const std::optional<QVariant> v = Plist::parse(bytes);
        if (!v)
            continue;
        ++readable;
        // Readable mutants breed, within bounds.
        if (pool.size() < 400 && bytes.size() < 8192)
            pool << bytes;
        // The values are not compared. An empty result from a writer passes, so what fails here is
        // output that has bytes and cannot be read.
        for (const QByteArray &again : {Plist::toXml(*v), Plist::toBinary(*v)})
            EXPECT_TRUE(Plist::parse(again).has_value() || again.isEmpty());
    }
    RecordProperty("tried", tried);
    RecordProperty("readable", readable);
    // These two keep the test from passing idly: enough mutants were tried, and some were
    // readable, so the writing half ran too.
    EXPECT_GT(tried, 500);
    EXPECT_GT(readable, 0);
}
