#pragma once

#include "Monitor/SensorReading.h"
#include "Platform/ThermalState.h"

#include <optional>

// The sampler's latest look at the Mac.
struct SystemSnapshot
{
    Q_GADGET
    Q_PROPERTY(double cpuPercent MEMBER cpuPercent)
    Q_PROPERTY(QVariant gpuPercent READ gpuPercentValue)
    Q_PROPERTY(double memoryUsedGB MEMBER memoryUsedGB)
    Q_PROPERTY(double memoryTotalGB MEMBER memoryTotalGB)
    Q_PROPERTY(int thermal READ thermalValue)
    Q_PROPERTY(double uptime MEMBER uptime)
    Q_PROPERTY(double load1 MEMBER load1)
    Q_PROPERTY(QVariant pingMs READ pingMsValue)
    Q_PROPERTY(QVariant jitterMs READ jitterMsValue)
    Q_PROPERTY(double lossPercent MEMBER lossPercent)
    Q_PROPERTY(SensorReading sensors MEMBER sensors)
    Q_PROPERTY(QVariant performancePercent READ performancePercentValue)
    Q_PROPERTY(QVariant efficiencyPercent READ efficiencyPercentValue)

public:
    double cpuPercent = 0;             // total CPU load, 0 to 100
    std::optional<double> gpuPercent;  // first accelerator's utilisation
    double memoryUsedGB = 0;           // GB of 2^30 bytes
    double memoryTotalGB = 0;          // installed memory, set when the snapshot is made
    ThermalState::Level thermal = ThermalState::Nominal;
    double uptime = 0;                 // seconds since boot
    double load1 = 0;                  // one-minute load average
    std::optional<double> pingMs;      // latest successful reply
    std::optional<double> jitterMs;    // mean difference between consecutive replies
    double lossPercent = 0;            // failed pings among the last 30
    SensorReading sensors;
    std::optional<double> performancePercent;
    std::optional<double> efficiencyPercent;

    QVariant gpuPercentValue() const { return optionalValue(gpuPercent); }
    int thermalValue() const { return thermal; }
    QVariant pingMsValue() const { return optionalValue(pingMs); }
    QVariant jitterMsValue() const { return optionalValue(jitterMs); }
    QVariant performancePercentValue() const { return optionalValue(performancePercent); }
    QVariant efficiencyPercentValue() const { return optionalValue(efficiencyPercent); }
};

Q_DECLARE_METATYPE(SystemSnapshot)
