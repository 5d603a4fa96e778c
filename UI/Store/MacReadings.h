#pragma once

#include "StoreServices.h"
#include "Toast.h"

#include "Monitor/HealthReport.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <optional>

class SystemSampler;

// What the store knows of this Mac besides its tweaks: the profile probed once,
// the hardware details, the health report and the Low Power Mode value, read in
// the background, whether the sensors could be opened, and the running version.
// AppModel owns it and publishes its fields. Lives on the main thread; the
// background work runs on a low-priority pool and comes back queued.
class MacReadings : public QObject
{
    Q_OBJECT

public:
    // Probes the profile on the calling thread; reads nothing in the background yet.
    // Holds the sampler without owning it.
    MacReadings(StoreServices services, SystemSampler *sampler, QObject *parent = nullptr);
    // Waits for the background work.
    ~MacReadings() override;

    const SystemProfile &profile() const { return m_profile; }

    // The placeholder details until the first read has finished.
    const HardwareDetails &hardware() const { return m_hardware; }
    Q_SIGNAL void hardwareChanged();

    // A report with no items until the first check has finished.
    const HealthReport &health() const { return m_health; }
    Q_SIGNAL void healthChanged();

    // Low Power Mode as last read, off until then; nothing on a Mac whose power
    // settings have no Low Power Mode (or power mode) among them.
    const std::optional<bool> &lowPowerMode() const { return m_lowPowerMode; }
    Q_SIGNAL void lowPowerModeChanged();

    // Whether the SMC could be opened: without it there are no temperatures,
    // fans or power readings. It is opened once and never retried.
    bool sensorsOpen() const { return m_sensorsOpen; }

    // The running version, the updater's: the bundle's CFBundleShortVersionString,
    // or the build's own version outside a bundle.
    const QString &version() const { return m_version; }

    // Reads the hardware again in the background, publishes it, then checks health.
    void reloadHardware();
    // Checks the Mac in the background and publishes the report; reads Low Power
    // Mode again too. Overlapping runs publish in the order they were started.
    void runHealth();
    // Reads Low Power Mode in the background, when this Mac has it; the last
    // read started is the one that stays.
    void readLowPowerMode();

    // Opens the system's System Information; an error comes back as a toast.
    void openSystemInformation();
    Q_SIGNAL void toastMade(const Toast &toast);

    // Blocks until the background work asked for so far has finished; its results
    // are then queued for the main thread.
    void waitForBackground();

private:
    void setHardware(const HardwareDetails &details);

    StoreServices m_services;
    SystemSampler *m_sampler;
    SystemProfile m_profile;
    HardwareDetails m_hardware;
    HealthReport m_health;
    std::optional<bool> m_lowPowerMode;
    bool m_sensorsOpen = false;
    QString m_version;

    quint64 m_healthStarted = 0; // health runs started
    quint64 m_healthShown = 0;   // the run whose report is published
    quint64 m_powerStarted = 0;  // Low Power Mode reads started
    quint64 m_powerShown = 0;    // the read whose value is published

    // Last, so that its work finishes while everything above still exists.
    QThreadPool m_background;
};
