/*
 * Makes one pass over the SMC's temperature, fan and power keys and keeps only plausible values.
 * Each key is asked for through SMC::value(), and a missing one is simply skipped, so the same
 * lists serve different Macs. A closed SMC gives an empty reading.
 */
#include "Monitor/Sensors.h"

#include "Monitor/SMC.h"

#include <cmath>

namespace {

// Keys of several Mac families; on any one Mac most of them are missing.
const char *const kCpuKeys[] = {
    "TC0D", "TC0E", "TC0F", "TC0P", "TC0H", "TCXC", "TCAD", "TC1C", "TC2C", "TC3C", "TC4C",
    "Tp01", "Tp05", "Tp09", "Tp0D", "Tp0H", "Tp0L", "Tp0P", "Tp0T", "Tp0X", "Tp0b", "Tp0f",
    "Tp0j", "Te05", "Te0L", "Te0P", "Te0S", "Tf04", "Tf09", "Tf0A", "Tf0B", "Tf0D", "Tf0E",
};
const char *const kGpuKeys[] = {
    "TG0D", "TG0P", "TG0H", "TG0T", "TGDD", "Tg05", "Tg0D", "Tg0L", "Tg0T", "Tg0f",
    "Tg0j", "Tf14", "Tf18", "Tf19", "Tf1A", "Tf24", "Tf28", "Tf29", "Tf2A",
};
// Bounds the number of fan keys asked for, whatever count the SMC reports.
constexpr int kMaxFans = 4;

// Implausible readings are dropped, never clamped.
constexpr double kMinTemp = 5, kMaxTemp = 125;
// Both bounds are exclusive, so a fan standing still at 0 rpm is left out.
constexpr double kMinRpm = 50, kMaxRpm = 12000;
constexpr double kMaxWatts = 1500;

template <size_t N>
std::optional<double> hottest(SMC &smc, const char *const (&keys)[N])
{
    std::optional<double> best;
    for (const char *key : keys) {
        const std::optional<double> v = smc.value(QLatin1String(key));
        // A NaN fails these comparisons and can never become `best`.
        if (v && *v > kMinTemp && *v < kMaxTemp && (!best || *v > *best))
            best = v;
    }
    return best;
}

int fanCount(SMC &smc)
{
    const double n = smc.value(QStringLiteral("FNum")).value_or(0);
    // Checked before the cast, since converting NaN or infinity to int is undefined.
    if (!std::isfinite(n) || n < 0)
        return 0;
    // Capped while still a double, so a huge count cannot overflow the int: 9 gives 4.
    return int(std::min(std::trunc(n), double(kMaxFans)));
}

} // namespace

namespace Sensors {

SensorReading read()
{
    return read(SMC::shared());
}

SensorReading read(SMC &smc)
{
    SensorReading reading;
    if (!smc.isOpen())
        return reading;
    reading.cpuTemp = hottest(smc, kCpuKeys);
    reading.gpuTemp = hottest(smc, kGpuKeys);

    const int fans = fanCount(smc);
    for (int i = 0; i < fans; ++i) {
        const std::optional<double> rpm = smc.value(QStringLiteral("F%1Ac").arg(i));
        // Written as a negated range so that NaN is skipped too. A skipped fan leaves no gap, so
        // list positions need not match fan numbers.
        if (!rpm || !(*rpm > kMinRpm && *rpm < kMaxRpm))
            continue;
        std::optional<double> max = smc.value(QStringLiteral("F%1Mx").arg(i));
        // A useless maximum is dropped, but the fan stays.
        if (max && !(*max > 0))
            max.reset();
        reading.fans.append({*rpm, max});
    }

    std::optional<double> watts = smc.value(QStringLiteral("PSTR"));
    // The second key is asked only when the first is absent, not when its value is implausible.
    if (!watts)
        watts = smc.value(QStringLiteral("PDTR"));
    if (watts && *watts > 0 && *watts < kMaxWatts)
        reading.systemWatts = watts;
    return reading;
}

} // namespace Sensors
