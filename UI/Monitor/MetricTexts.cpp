/*
 * Builds each card as a plain value from the readings passed in and keeps nothing between calls.
 * An absent GPU load or ping is shown as a dash rather than as 0. Only the latency card works out
 * its scale from its history; the others keep the default of 100, which suits percentages.
 */
#include "MetricTexts.h"

#include "HardwareNames.h"
#include "PrintfText.h"
#include "ReadingTexts.h"

#include <algorithm>

std::optional<QString> MetricTexts::sticks(qsizetype count)
{
    if (count <= 0)
        return std::nullopt;
    return QString::number(count) + (count == 1 ? QStringLiteral(" stick") : QStringLiteral(" sticks"));
}

MetricTexts::Card MetricTexts::cpu(const SystemSnapshot &s, const QList<double> &history, const SystemProfile &profile)
{
    Card c;
    c.icon = QStringLiteral("cpu");
    c.title = QStringLiteral("CPU Load");
    c.badge = QString::number(profile.cores) + QStringLiteral(" THREADS");
    c.value = ReadingTexts::nearest(s.cpuPercent);
    c.unit = QStringLiteral("%");
    // Split figures are shown when the performance one exists, as in "P 42% · E 7%", with a
    // missing efficiency figure shown as 0. Otherwise the load stands in, as in "load 1.53".
    c.secondary = s.performancePercent
        ? PrintfText::format("P %.0f%% · E %.0f%%", *s.performancePercent, s.efficiencyPercent.value_or(0))
        : PrintfText::format("load %.2f", s.load1);
    c.detail = HardwareNames::processor(profile.cpu);
    c.accent = QStringLiteral("live");
    c.samples = history;
    return c;
}

MetricTexts::Card MetricTexts::gpu(const SystemSnapshot &s, const QList<double> &history, const HardwareDetails &hardware)
{
    Card c;
    c.icon = QStringLiteral("display");
    c.title = QStringLiteral("GPU Load");
    c.badge = hardware.vram ? *hardware.vram + QStringLiteral(" VRAM") : QString();
    // Cut toward zero, while the CPU card rounds: 56.7 gives 56 here and 57 there.
    c.value = s.gpuPercent ? ReadingTexts::towardZero(*s.gpuPercent) : ReadingTexts::dash();
    c.unit = s.gpuPercent ? QStringLiteral("%") : QString();
    c.secondary = hardware.metal.value_or(QString());
    c.detail = HardwareNames::graphics(hardware.gpuName);
    if (!s.gpuPercent)
        c.accent = QStringLiteral("not reported");
    c.samples = history;
    return c;
}

MetricTexts::Card MetricTexts::memory(const SystemSnapshot &s, const QList<double> &history,
                                      const SystemProfile &profile, const HardwareDetails &hardware)
{
    Card c;
    c.icon = QStringLiteral("memorychip");
    c.title = QStringLiteral("Memory");
    c.badge = PrintfText::format("%.1f GB / %.0f GB", s.memoryUsedGB, s.memoryTotalGB);
    // The test keeps a total of 0 from being a divisor. With 12 of 16 GB used this gives 75.
    c.value = ReadingTexts::nearest(s.memoryTotalGB > 0 ? s.memoryUsedGB / s.memoryTotalGB * 100 : 0);
    c.unit = QStringLiteral("%");
    // Clamped, so a used figure above the total reads as "0.0 GB free" and not as a negative
    // amount.
    c.secondary = PrintfText::format("%.1f GB free", std::max(0.0, s.memoryTotalGB - s.memoryUsedGB));
    // Until a memory speed is known, the profile's size fills the line.
    c.detail = hardware.memorySpeed.value_or(QString::number(profile.memoryGB) + QStringLiteral(" GB"));
    c.accent = sticks(hardware.memorySticks.size());
    c.samples = history;
    return c;
}

MetricTexts::Card MetricTexts::latency(const SystemSnapshot &s, const QList<double> &history)
{
    Card c;
    c.icon = QStringLiteral("antenna.radiowaves.left.and.right");
    c.title = QStringLiteral("Latency (Ping)");
    c.badge = QStringLiteral("1.1.1.1");
    c.value = s.pingMs ? ReadingTexts::nearest(*s.pingMs) : ReadingTexts::dash();
    // The unit stays beside a dash here, unlike on the GPU card.
    c.unit = QStringLiteral("ms");
    c.secondary = ReadingTexts::jitter(s.jitterMs);
    c.detail = QStringLiteral("Cloudflare");
    c.accent = ReadingTexts::loss(s.lossPercent);
    c.samples = history;
    c.scale = ReadingTexts::pingScale(history);
    return c;
}
