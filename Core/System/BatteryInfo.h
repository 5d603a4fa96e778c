#pragma once

#include <QString>

// One reading of the internal battery.
struct BatteryInfo
{
    int cycles = 0;
    double health = 0; // full-charge capacity as a percentage of the design capacity, at most 100
    QString condition; // "Normal" or "Service recommended"

    friend bool operator==(const BatteryInfo &, const BatteryInfo &) = default;
};
