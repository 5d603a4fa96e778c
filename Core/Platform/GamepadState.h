#pragma once

#include <optional>

// What a game pad's extended profile reads at one moment: buttons pressed or not,
// triggers from 0 to 1, stick axes from -1 to 1.
struct GamepadState
{
    struct Stick
    {
        float x = 0;
        float y = 0;
    };

    bool buttonA = false;
    bool buttonB = false;
    bool buttonX = false;
    bool buttonY = false;
    bool leftShoulder = false;
    bool rightShoulder = false;
    float leftTrigger = 0;
    float rightTrigger = 0;
    bool dpadUp = false;
    bool dpadDown = false;
    bool dpadLeft = false;
    bool dpadRight = false;
    // Nothing on a pad without clickable sticks.
    std::optional<bool> leftThumbstickButton;
    std::optional<bool> rightThumbstickButton;
    Stick leftThumbstick;
    Stick rightThumbstick;
    bool buttonMenu = false;
};
