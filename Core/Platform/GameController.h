#pragma once

#include <QString>

#include <optional>

// One connected game controller as the platform lists it.
struct GameController
{
    enum class BatteryState { Unknown, Discharging, Charging, Full };

    struct Battery
    {
        float level = 0; // 0 to 1
        BatteryState state = BatteryState::Unknown;
    };

    quint64 id = 0; // stable while the controller stays connected, never reused
    QString vendorName; // empty when the device has no name
    QString productCategory;
    std::optional<Battery> battery; // nothing when the controller reports none
    bool extendedGamepad = false; // reports buttons, triggers and sticks
};
