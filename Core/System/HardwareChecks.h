#pragma once

#include "System/BatteryInfo.h"
#include "System/DisplayInfo.h"

#include <QList>

#include <optional>

// Quick probes for the health check and the diagnosis. Stateless, any thread.
namespace HardwareChecks {

// Every active display with a current mode, in the system's order.
QList<DisplayInfo> displays();

// The internal battery, or nothing on a Mac without one (or an unreadable report).
std::optional<BatteryInfo> battery();

// The battery in an `ioreg -a` report of AppleSmartBattery entries. On Apple
// silicon "MaxCapacity" is a percentage, never a capacity.
std::optional<BatteryInfo> batteryFrom(const QByteArray &report, bool appleSilicon);

} // namespace HardwareChecks
