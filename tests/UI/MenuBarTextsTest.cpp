// The menu-bar label and the panel's gauges, from a sampler snapshot.
#include "MenuBarReadout.h"
#include "ReadingTexts.h"
#include "Theme.h"

#include "support/SimMac.h"

#include <gtest/gtest.h>

namespace {

// Snapshots filled in by hand go through MenuBarReadout, and the tests compare the resulting label
// and gauge maps. This helper picks a gauge by its title. For an unknown title it returns an empty
// map, whose text reads as "" and whose fill reads as 0, so the text comparisons are what reveal a
// missing gauge in the cases with a fill of 0.
QVariantMap gauge(const SystemSnapshot &s, const QString &title)
{
    for (const QVariant &g : MenuBarReadout::gaugesOf(s))
        if (g.toMap().value("title").toString() == title)
            return g.toMap();
    return {};
}

} // namespace

TEST(MenuBarTexts, LabelCutsTheLoadAndAddsTheHottestTemperature)
{
    SystemSnapshot s;
    s.cpuPercent = 23.9;
    EXPECT_EQ(MenuBarReadout::labelText(s), "23%");
    s.sensors.gpuTemp = 54.7;
    EXPECT_EQ(MenuBarReadout::labelText(s), "23% 54°");
    // The GPU's 54.7 is still set, so the label has to choose the higher of two readings: 61.2,
    // cut to 61.
    s.sensors.cpuTemp = 61.2;
    EXPECT_EQ(MenuBarReadout::labelText(s), "23% 61°");
}

TEST(MenuBarTexts, GaugeValuesAndFillsAtTheirLimits)
{
    SimMac mac;
    const struct {
        std::optional<double> gpu, temp, ping;
        double usedGB, totalGB;
        // GPU, Temp, Ping, Memory: value and fill
        const char *gpuText;
        double gpuFill;
        const char *tempText;
        double tempFill;
        const char *pingText;
        double pingFill;
        const char *memText;
        double memFill;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, 6.14, 16, "—", 0, "—", 0, "—", 0, "6.1 GB", 6.14 / 16},
        {55.5, 110.0, 300.0, 16, 16, "55%", 0.555, "110 °C", 1, "300 ms", 1, "16.0 GB", 1},
        {0.0, 52.5, 75.9, 3, 0, "0%", 0, "52 °C", 0.5, "75 ms", 75.9 / 150, "3.0 GB", 0},
    };
    // Texts are cut, not rounded: 55.5 gives 55 % and 75.9 gives 75 ms. Fills stop at 1: a ping of
    // 300 is twice the full scale of 150. A temperature of 52.5 fills half, so 105 is full and 110
    // is capped. A memory total of 0 gives a fill of 0 instead of a division.
    for (const auto &c : cases) {
        SystemSnapshot s;
        s.cpuPercent = 100.7;
        s.gpuPercent = c.gpu;
        s.sensors.cpuTemp = c.temp;
        s.pingMs = c.ping;
        s.memoryUsedGB = c.usedGB;
        s.memoryTotalGB = c.totalGB;
        // 100.7 % is held at a full bar.
        EXPECT_EQ(gauge(s, "CPU").value("fill").toDouble(), 1);
        EXPECT_EQ(gauge(s, "GPU").value("value").toString(), QString::fromUtf8(c.gpuText));
        EXPECT_DOUBLE_EQ(gauge(s, "GPU").value("fill").toDouble(), c.gpuFill);
        EXPECT_EQ(gauge(s, "Temp").value("value").toString(), QString::fromUtf8(c.tempText));
        EXPECT_DOUBLE_EQ(gauge(s, "Temp").value("fill").toDouble(), c.tempFill);
        // The same optional goes to both sides, so the colour of a missing reading is covered too.
        EXPECT_EQ(gauge(s, "Temp").value("color").value<QColor>(), ReadingTexts::tempColor(c.temp));
        EXPECT_EQ(gauge(s, "Ping").value("value").toString(), QString::fromUtf8(c.pingText));
        EXPECT_DOUBLE_EQ(gauge(s, "Ping").value("fill").toDouble(), c.pingFill);
        EXPECT_EQ(gauge(s, "Memory").value("value").toString(), QString::fromUtf8(c.memText));
        EXPECT_DOUBLE_EQ(gauge(s, "Memory").value("fill").toDouble(), c.memFill);
    }
    QStringList titles;
    // A snapshot without readings still yields the five gauges, in this order.
    for (const QVariant &g : MenuBarReadout::gaugesOf(SystemSnapshot()))
        titles << g.toMap().value("title").toString();
    EXPECT_EQ(titles, (QStringList{"CPU", "GPU", "Memory", "Temp", "Ping"}));
}
