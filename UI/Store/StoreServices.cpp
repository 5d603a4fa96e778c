/*
 * Fills the service table with the real hardware, health, power, sensor and timer calls, each
 * wrapped in a lambda that runs nothing until it is called.
 */
#include "StoreServices.h"

#include "Monitor/HealthChecks.h"
#include "Monitor/SMC.h"
#include "System/PowerSettings.h"

#include <QTimer>

StoreServices StoreServices::system()
{
    StoreServices s;
    s.readHardware = [] { return HardwareDetails::read(); };
    s.runHealth = [](const SystemProfile &profile, const HardwareDetails &hardware, double memoryUsedGB) {
        return HealthChecks::run(profile, hardware, memoryUsedGB);
    };
    s.readPowerSettings = [] { return PowerSettings::current(); };
    s.sensorsOpen = [] { return SMC::shared().isOpen(); };
    // The timer is tied to context, whose destruction drops the task.
    s.after = [](int ms, QObject *context, std::function<void()> task) {
        QTimer::singleShot(ms, context, std::move(task));
    };
    return s;
}
