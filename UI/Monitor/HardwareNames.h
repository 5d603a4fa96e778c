#pragma once

#include <QString>

// Marketing names of processors and graphics with the vendors' filler words
// taken out, as the monitor's cards show them.
namespace HardwareNames {

// Without "Intel(R) ", then "(TM)", then " CPU": Intel(R) Core(TM) i7-8700B CPU
// becomes Core i7-8700B. Other names pass unchanged.
QString processor(const QString &cpu);

// Without "NVIDIA GeForce ", then with "AMD Radeon " shortened to "Radeon ".
QString graphics(const QString &gpu);

} // namespace HardwareNames
