#pragma once

#include "GameController.h"

#include <QString>

#include <optional>

// The battery of an input device, from the power-supply entry the kernel gives
// the device's HID parent under /sys/class/power_supply.
namespace PowerSupply {

// `devicePath` is the device node ("/dev/input/event5", "/dev/hidraw2"); `sysRoot`
// is where sysfs is mounted. Nothing when the device has no entry with an exact
// capacity.
std::optional<GameController::Battery> ofDevice(const QString &devicePath, const QString &sysRoot = QStringLiteral("/sys"));

} // namespace PowerSupply
