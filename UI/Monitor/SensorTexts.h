#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The texts and colours of the sensor readings, shared by the Thermals card and
// the menu-bar panel.
class SensorTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The colour of a temperature in °C: muted when absent, the danger colour from
    // 95, the warning colour from 85, the accent below.
    static QColor tempColor(std::optional<double> celsius);
    static QColor tempColor(double celsius) { return tempColor(std::optional<double>(celsius)); }
    // For views: undefined, null or a value that is not a number is absent.
    Q_INVOKABLE QColor tempColor(const QVariant &celsius) const;
};
