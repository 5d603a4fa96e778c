/*
 * Checks the text that ByteCount::fileText() gives for a size, from zero through each change of
 * unit to both ends of qint64.
 */
#include "System/ByteCount.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ByteCount, FileSizesInDecimalUnits)
{
    // KB has no decimals, MB one, and GB and above two, with trailing zeros dropped. Rounding can
    // lift a size into the next unit: 999'960'000 is 999.96 MB, which would round to 1000.0, so it
    // becomes 1 GB.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {512, "512 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1024, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},              // exact half: to even
        {2500, "2 KB"},
        {4096, "4 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},           // would round to 1,000 KB
        {1'000'000, "1 MB"},
        {1'050'000, "1 MB"},         // exact half: to even
        {1'250'000, "1.2 MB"},
        {12'345'678, "12.3 MB"},
        {123'456'789, "123.5 MB"},
        {999'960'000, "1 GB"},
        {1'000'000'000, "1 GB"},
        {1'230'000'000, "1.23 GB"},
        {1'500'000'000, "1.5 GB"},
        {1'005'000'000, "1 GB"},     // exact half: to even
        {1'015'000'000, "1.02 GB"},
        {1'234'567'890, "1.23 GB"},
        {12'000'000'000'000, "12 TB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
        {-1, "-1 byte"},
        {-1'500'000, "-1.5 MB"},
        {std::numeric_limits<qint64>::min(), "-9.22 EB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ByteCount::fileText(c.bytes).toStdString(), c.text) << c.bytes;
}
