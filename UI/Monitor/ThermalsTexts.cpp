/*
 * Answers each property from the sampler's current snapshot and leaves wording and colours to
 * SensorTexts and ReadingTexts. The sampled signal makes QML read the properties again and also
 * hands the new fans to the tile model. Without a sampler, reading() gives an empty reading, so
 * the getters built on it need no check of their own.
 */
#include "ThermalsTexts.h"

#include "ReadingTexts.h"
#include "SensorTexts.h"

#include "Monitor/SystemSampler.h"

ThermalsTexts::ThermalsTexts(QObject *parent)
    : SamplerWatcher(parent)
    , m_fans(new FanTilesModel(this))
{
    // The fans property is CONSTANT, so no notification refreshes it; the model has to be given
    // each new reading here.
    connect(this, &SamplerWatcher::sampled, this, [this] { m_fans->setFans(reading().fans); });
}

const SensorReading &ThermalsTexts::reading() const
{
    static const SensorReading none;
    return sampler() ? sampler()->snapshot().sensors : none;
}

QString ThermalsTexts::throttling() const
{
    return sampler() ? SensorTexts::throttling(sampler()->snapshot().thermal) : QString();
}

QColor ThermalsTexts::throttlingColor() const
{
    // Without a sampler the level counts as nominal, which gives the accent and not a warning.
    return SensorTexts::throttlingColor(sampler() ? sampler()->snapshot().thermal : ThermalState::Nominal);
}

QString ThermalsTexts::cpuTemp() const
{
    return SensorTexts::temperature(reading().cpuTemp);
}

QString ThermalsTexts::cpuUnit() const
{
    return SensorTexts::temperatureUnit(reading().cpuTemp);
}

QColor ThermalsTexts::cpuColor() const
{
    return ReadingTexts::tempColor(reading().cpuTemp);
}

QString ThermalsTexts::gpuTemp() const
{
    return SensorTexts::temperature(reading().gpuTemp);
}

QString ThermalsTexts::gpuUnit() const
{
    return SensorTexts::temperatureUnit(reading().gpuTemp);
}

QColor ThermalsTexts::gpuColor() const
{
    return ReadingTexts::tempColor(reading().gpuTemp);
}

bool ThermalsTexts::hasPower() const
{
    return reading().systemWatts.has_value();
}

QString ThermalsTexts::power() const
{
    return hasPower() ? SensorTexts::watts(*reading().systemWatts) : QString();
}

QString ThermalsTexts::noFans() const
{
    if (!reading().fans.isEmpty())
        return QString();
    // Without a store the sensors count as not open.
    return SensorTexts::noFans(model() && model()->sensorsOpen());
}

QList<qreal> ThermalsTexts::chart() const
{
    return sampler() ? sampler()->tempHistory() : QList<qreal>();
}

QColor ThermalsTexts::chartColor() const
{
    // The current hottest temperature colours the whole chart, whatever its older points were.
    return ReadingTexts::tempColor(reading().hottest());
}

QString ThermalsTexts::chartLabel() const
{
    return SensorTexts::chartLabel();
}
