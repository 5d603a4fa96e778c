#pragma once

#include "Monitor/HealthReport.h"
#include "Monitor/SensorReading.h"
#include "Platform/ThermalState.h"
#include "Platform/VolumeCapacity.h"
#include "System/BatteryInfo.h"
#include "System/DisplayInfo.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The Mac health check: measures the Mac and scores it. Changes nothing; holds
// no state; any thread but the main one (it waits for child processes).
namespace HealthChecks {

// What the checks look at, as measured.
struct Readings
{
    std::optional<VolumeCapacity::Capacity> startupDisk;
    QString diskInfo; // `diskutil info disk0`
    ThermalState::Level thermal = ThermalState::Nominal;
    SensorReading sensors;
    double physicalMemory = 0; // bytes
    double memoryUsedGB = 0;   // GB of 2^30 bytes; 0 when missing
    double uptime = 0;         // seconds
    bool gatekeeperOn = true;
    QString sip;
    QList<DisplayInfo> displays;
    std::optional<BatteryInfo> battery;
    std::optional<bool> rosetta;
    bool hasLowPowerMode = false; // this Mac's power settings include Low Power Mode (or its power mode)
    QMap<QString, QString> power; // the power settings in use (read only when it has)
};

// Measures this Mac, in the order of the checks.
Readings measure(const SystemProfile &profile, const HardwareDetails &hardware, double memoryUsedGB);

// The report for what was measured.
HealthReport report(const Readings &readings);

// measure, then report.
HealthReport run(const SystemProfile &profile, const HardwareDetails &hardware, double memoryUsedGB);

} // namespace HealthChecks
