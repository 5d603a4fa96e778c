#pragma once

#include "Platform/ThermalState.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The texts and colours of the sensor readings on the Thermals card.
class SensorTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A temperature's colour (ReadingTexts::tempColor) for views: undefined, null
    // or a value that is not a number is absent.
    Q_INVOKABLE QColor tempColor(const QVariant &celsius) const;

    // "No throttling", "Warm", "Throttling", "Heavy throttling"; empty for any other level.
    static QString throttling(int level);
    // The accent while nominal or fair, the warning colour otherwise.
    static QColor throttlingColor(int level);

    // A temperature to the nearest whole degree, or the em dash; its unit "°C", or
    // nothing after the dash.
    static QString temperature(std::optional<double> celsius);
    static QString temperatureUnit(std::optional<double> celsius);
    // Watts cut to a whole number.
    static QString watts(double watts);
    // "Fan 1" for the first fan of the list.
    static QString fanName(int position);
    // "1834 rpm": the speed cut to a whole number.
    static QString fanSpeed(double rpm);
    // The line shown instead of fan tiles when the reading has no fans.
    static QString noFans(bool sensorsOpen);
    // The label over the chart of the hottest temperature, naming the span its
    // points cover (one per heavy tick).
    static QString chartLabel();
};
