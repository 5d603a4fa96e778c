/*
 * Maps raw sensor values to the words, numbers and colours that views show, without keeping any
 * state. Temperatures may be absent and are rounded, while watts and fan speeds are plain numbers
 * cut toward zero. Only tempColor is called on the singleton from QML; C++ code can use the static
 * functions without an instance.
 */
#include "SensorTexts.h"

#include "ReadingTexts.h"
#include "Theme.h"

#include "Monitor/SystemSampler.h"

#include <cmath>

QColor SensorTexts::tempColor(const QVariant &celsius) const
{
    bool ok = false;
    const double value = celsius.toDouble(&ok);
    // A successful conversion is not enough: the text "42" converts too, so text is ruled out by
    // its type.
    const bool number = ok && celsius.isValid() && !celsius.isNull() && celsius.typeId() != QMetaType::QString;
    return ReadingTexts::tempColor(number ? std::optional<double>(value) : std::nullopt);
}

QString SensorTexts::throttling(int level)
{
    switch (level) {
    case ThermalState::Nominal: return QStringLiteral("No throttling");
    case ThermalState::Fair: return QStringLiteral("Warm");
    case ThermalState::Serious: return QStringLiteral("Throttling");
    case ThermalState::Critical: return QStringLiteral("Heavy throttling");
    default: return QString();
    }
}

QColor SensorTexts::throttlingColor(int level)
{
    // Any level outside the known ones also takes the warning colour, although throttling() gives
    // it no text.
    return level == ThermalState::Nominal || level == ThermalState::Fair ? Theme::role(Palette::accent)
                                                                         : Theme::medium();
}

QString SensorTexts::temperature(std::optional<double> celsius)
{
    // NaN and infinity count as absent. temperatureUnit() tests the same condition, so number and
    // unit come and go together; change both or neither.
    return celsius && std::isfinite(*celsius) ? ReadingTexts::nearest(*celsius) : ReadingTexts::dash();
}

QString SensorTexts::temperatureUnit(std::optional<double> celsius)
{
    return celsius && std::isfinite(*celsius) ? QStringLiteral("°C") : QString();
}

QString SensorTexts::watts(double watts)
{
    return ReadingTexts::towardZero(watts);
}

QString SensorTexts::fanName(int position)
{
    return QStringLiteral("Fan ") + QString::number(position + 1);
}

QString SensorTexts::fanSpeed(double rpm)
{
    return ReadingTexts::towardZero(rpm) + QStringLiteral(" rpm");
}

QString SensorTexts::noFans(bool sensorsOpen)
{
    return sensorsOpen ? QStringLiteral("No fans reported (fanless Mac or not exposed).")
                       : QStringLiteral("This Mac doesn't expose its sensors.");
}

QString SensorTexts::chartLabel()
{
    // Points kept times the ticks between them, at one tick a second. For example, 60 points at
    // every 2nd tick make 120 seconds, so "last 2 minutes", while 90 seconds is no whole number of
    // minutes and stays in seconds.
    const int seconds = SystemSampler::kHistoryLength * SystemSampler::kHeavyEvery;
    if (seconds % 60 != 0)
        return QStringLiteral("Hottest sensor · last %1 seconds").arg(seconds);
    const int minutes = seconds / 60;
    return minutes == 1 ? QStringLiteral("Hottest sensor · last minute")
                        : QStringLiteral("Hottest sensor · last %1 minutes").arg(minutes);
}
