/*
 * Derives the hottest temperature and hands the optional readings to views as QVariants, with
 * undefined for an absent value.
 */
#include "Monitor/SensorReading.h"

#include <QVariantMap>

#include <algorithm>

std::optional<double> SensorReading::hottest() const
{
    if (cpuTemp && gpuTemp)
        return std::max(*cpuTemp, *gpuTemp);
    // At most one is present here; with neither, the result is empty.
    return cpuTemp ? cpuTemp : gpuTemp;
}

QVariant SensorReading::cpuTempValue() const
{
    return optionalValue(cpuTemp);
}

QVariant SensorReading::gpuTempValue() const
{
    return optionalValue(gpuTemp);
}

QVariantList SensorReading::fanList() const
{
    QVariantList list;
    // A fan without a known maximum keeps its entry, with `max` undefined.
    for (const Fan &f : fans)
        list << QVariantMap{{QStringLiteral("rpm"), f.rpm}, {QStringLiteral("max"), optionalValue(f.max)}};
    return list;
}

QVariant SensorReading::systemWattsValue() const
{
    return optionalValue(systemWatts);
}

QVariant SensorReading::hottestValue() const
{
    return optionalValue(hottest());
}
