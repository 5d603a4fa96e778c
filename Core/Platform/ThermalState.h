#pragma once

#include <QString>

// The system's thermal pressure, as the platform's process information reports it.
namespace ThermalState {

enum Level { Nominal = 0, Fair = 1, Serious = 2, Critical = 3 };

// A simulated Mac keeps its state in var/macsim/thermal.json; this machine's own
// comes from its thermal zones' trip points (`sysDir` for tests).
Level current();
Level fromThermalZones(const QString &sysDir = QStringLiteral("/sys"));

} // namespace ThermalState
