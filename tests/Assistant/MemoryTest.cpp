/*
 * Checks how ZorMemory keeps short facts in a JSON file and what it answers when asked to remember
 * or forget one. The file lies in the data folder of a SimMac, so each test creates that object
 * before it touches the memory. Most checks go through save, remember, forget and facts, and two
 * helpers read or plant raw bytes where the file's exact content matters.
 */
#include "support/QtPrinters.h"

#include "Assistant/ZorMemory.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray fileBytes()
{
    QFile f(ZorMemory::file());
    // The marker keeps a missing file apart from an empty one in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// ASSERT_TRUE only leaves this helper, so the calling test carries on after a failed open.
void writeFile(const QByteArray &bytes)
{
    QFile f(ZorMemory::file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Memory, LivesInTheDataFolderAsACompactArray)
{
    SimMac mac;
    EXPECT_EQ(ZorMemory::file(), mac.dataDir() + "/zor-memory.json");
    // Outer white space is dropped, while the inner quotes stay and are escaped only in the file.
    EXPECT_EQ(ZorMemory::remember("  plays CS2 \"ranked\"\n"), "Saved: plays CS2 \"ranked\"");
    EXPECT_EQ(fileBytes(), R"(["plays CS2 \"ranked\""])");
}

TEST(Memory, TooShortIsNotSavedAndTouchesNothing)
{
    SimMac mac;
    // Length counts after trimming: "ok" has two characters and is refused, "CS2" below has three
    // and is kept.
    EXPECT_EQ(ZorMemory::remember("  ok \n"), "Nothing to save.");
    EXPECT_EQ(ZorMemory::remember(""), "Nothing to save.");
    EXPECT_FALSE(QFile::exists(ZorMemory::file()));
    EXPECT_EQ(ZorMemory::remember("CS2"), "Saved: CS2");
    EXPECT_EQ(ZorMemory::facts(), QStringList{"CS2"});
}

TEST(Memory, SavingAgainInOtherCaseMovesTheFactToTheEnd)
{
    SimMac mac;
    ZorMemory::save({"plays CS2", "uses CrossOver", "has a 144 Hz monitor"});
    // The new spelling replaces the old one, so the list still holds three facts.
    EXPECT_EQ(ZorMemory::remember("Uses CROSSOVER"), "Saved: Uses CROSSOVER");
    EXPECT_EQ(ZorMemory::facts(), (QStringList{"plays CS2", "has a 144 Hz monitor", "Uses CROSSOVER"}));
}

TEST(Memory, KeepsTheNewestThirty)
{
    SimMac mac;
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty.append(QString("fact %1").arg(i));
    ZorMemory::save(thirty);
    // This makes 31 facts, so "fact 1" drops out, "fact 30" moves to index 28 and the new one
    // takes index 29.
    ZorMemory::remember("the new one");
    const QStringList facts = ZorMemory::facts();
    ASSERT_EQ(facts.size(), 30);
    EXPECT_EQ(facts.first(), "fact 2");
    EXPECT_EQ(facts.at(28), "fact 30");
    EXPECT_EQ(facts.last(), "the new one");
}

TEST(Memory, LongFactsAreCutByUserPerceivedCharacters)
{
    SimMac mac;
    const QString plain(200, 'x');
    EXPECT_EQ(ZorMemory::remember(plain), "Saved: " + plain);
    // The answer repeats all 200 characters though only 160 are stored. The second call must still
    // be seen as a duplicate, so the comparison has to work on the cut text.
    EXPECT_EQ(ZorMemory::remember(plain), "Saved: " + plain);
    EXPECT_EQ(ZorMemory::facts(), QStringList{plain.left(160)});

    // An e with a combining accent is one character of two code units; a thumbs-up
    // with a skin tone is one of four.
    const QString accent = QString("e\u0301").repeated(170);
    const QString thumbs = QString::fromUtf8("👍🏽").repeated(161);
    ZorMemory::save({});
    ZorMemory::remember(accent);
    ZorMemory::remember(thumbs);
    const QStringList facts = ZorMemory::facts();
    ASSERT_EQ(facts.size(), 2);
    EXPECT_EQ(facts.at(0), QString("e\u0301").repeated(160));
    // 160 characters of four code units each make 640 units, so a cut by QString length would keep
    // only 40 of them.
    EXPECT_EQ(facts.at(1), QString::fromUtf8("👍🏽").repeated(160));
    EXPECT_EQ(ZorMemory::length(facts.at(1)), 160);
}

TEST(Memory, ForgetRemovesFactsHoldingEveryWord)
{
    SimMac mac;
    ZorMemory::save({"Plays CS2 through CrossOver", "plays CS2 on battery", "likes Whisky"});
    // Case is ignored and the double space adds no empty word. The second fact holds "cs2" but not
    // "crossover", so it stays.
    EXPECT_EQ(ZorMemory::forget("crossover  cs2"), "Removed 1 fact(s).");
    EXPECT_EQ(ZorMemory::facts(), (QStringList{"plays CS2 on battery", "likes Whisky"}));
    // Words match inside other words: "isk" is found in "Whisky".
    EXPECT_EQ(ZorMemory::forget("isk"), "Removed 1 fact(s).");
    EXPECT_EQ(ZorMemory::forget("steam"), "Nothing matched.");
    EXPECT_EQ(ZorMemory::facts(), QStringList{"plays CS2 on battery"});
}

TEST(Memory, ForgetWithoutWordsOrWithoutFile)
{
    SimMac mac;
    EXPECT_EQ(ZorMemory::forget(""), "Nothing matched.");
    EXPECT_EQ(ZorMemory::forget("   "), "Nothing matched.");
    EXPECT_FALSE(QFile::exists(ZorMemory::file()));
    EXPECT_EQ(ZorMemory::forget("cs2"), "Nothing matched.");
    // A query with a real word writes the list back even when nothing matched, which creates the
    // file. Blank queries return before that.
    EXPECT_EQ(fileBytes(), "[]");
}

TEST(Memory, UnreadableFilesReadAsNoFacts)
{
    // Valid JSON of the wrong shape, plain text, a list with one number in it, an empty file, and
    // text after the list. One bad element discards the whole list, so "ok" is not kept.
    const QList<QByteArray> files{"{\"facts\": [\"a\"]}", "plays CS2", "[\"ok\", 3]", "", "[\"ok\"] trailing"};
    for (const QByteArray &bytes : files) {
        SimMac mac;
        writeFile(bytes);
        EXPECT_TRUE(ZorMemory::facts().isEmpty()) << bytes.constData();
        // The next write replaces the bad file with a good one.
        ZorMemory::remember("plays CS2");
        EXPECT_EQ(ZorMemory::facts(), QStringList{"plays CS2"});
    }
}

TEST(Memory, AFailedWriteIsNeverReportedAsSaved)
{
    SimMac mac;
    // A folder where the file should be: nothing can be moved over it.
    ASSERT_TRUE(QDir().mkpath(ZorMemory::file()));
    EXPECT_FALSE(ZorMemory::save({"plays CS2"}));
    EXPECT_EQ(ZorMemory::remember("plays CS2"), "Not saved: the memory file could not be written.");
    EXPECT_TRUE(ZorMemory::facts().isEmpty());
}
