#pragma once

#include "Monitor/HealthReport.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

// The slow or timed services the store calls, replaceable in tests.
struct StoreServices
{
    // Runs on the background pool.
    std::function<HardwareDetails()> readHardware;
    // Runs on the background pool.
    std::function<HealthReport(const SystemProfile &, const HardwareDetails &, double memoryUsedGB)> runHealth;
    // The power settings as `pmset -g` lists them; runs on the background pool.
    std::function<QMap<QString, QString>()> readPowerSettings;
    // Whether the SMC connection that the sensors are read through is open.
    std::function<bool()> sensorsOpen;
    // Runs `task` on the main thread after `ms`, unless `context` is gone first.
    std::function<void(int ms, QObject *context, std::function<void()> task)> after;

    static StoreServices system();
};
