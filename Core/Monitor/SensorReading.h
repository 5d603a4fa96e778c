#pragma once

#include <QList>
#include <QMetaType>
#include <QVariant>

#include <optional>

// One pass over the SMC's sensors: the hottest CPU and GPU temperatures (°C),
// the fans that report a plausible speed (rpm) and the system's power draw (W).
struct SensorReading
{
    Q_GADGET
    Q_PROPERTY(QVariant cpuTemp READ cpuTempValue)
    Q_PROPERTY(QVariant gpuTemp READ gpuTempValue)
    Q_PROPERTY(QVariantList fans READ fanList)
    Q_PROPERTY(QVariant systemWatts READ systemWattsValue)
    Q_PROPERTY(QVariant hottest READ hottestValue)

public:
    struct Fan
    {
        double rpm = 0;
        std::optional<double> max;
        friend bool operator==(const Fan &, const Fan &) = default;
    };

    std::optional<double> cpuTemp;
    std::optional<double> gpuTemp;
    QList<Fan> fans;
    std::optional<double> systemWatts;

    // The larger of the two temperatures.
    std::optional<double> hottest() const;
    bool isEmpty() const { return !cpuTemp && !gpuTemp && fans.isEmpty() && !systemWatts; }

    friend bool operator==(const SensorReading &, const SensorReading &) = default;

    // For views: absent values are undefined; each fan is {rpm, max}.
    QVariant cpuTempValue() const;
    QVariant gpuTempValue() const;
    QVariantList fanList() const;
    QVariant systemWattsValue() const;
    QVariant hottestValue() const;
};

Q_DECLARE_METATYPE(SensorReading)

// An optional number as views see it: the number, or undefined.
inline QVariant optionalValue(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}
