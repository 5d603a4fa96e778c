/*
 * Reads facts about the Mac on a thread pool and brings results back through queued calls, so that
 * the fields change and their signals fire on this object's own thread. A hardware read leads to a
 * health run, and a health run also starts a power read. Health and power runs take a ticket from
 * a counter when they start, which keeps an older result from covering a newer one.
 */
#include "MacReadings.h"

#include "Monitor/SystemSampler.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"
#include "System/PowerSettings.h"
#include "Updates/Updater.h"

// The sensor check goes through m_services because the parameter has already been moved from;
// m_services is declared first, so it is ready by then.
MacReadings::MacReadings(StoreServices services, SystemSampler *sampler, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_sampler(sampler)
    , m_profile(SystemProfile::detect())
    , m_sensorsOpen(m_services.sensorsOpen())
    , m_version(Updater::current())
{
    // An engaged value marks a Mac that has the setting; left empty, it makes readLowPowerMode()
    // return at once.
    if (!PowerSettings::lowPowerModeSetting(m_profile.pmsetKeys).isEmpty())
        m_lowPowerMode = false;
    m_background.setThreadPriority(QThread::LowPriority);
    // The jobs mostly wait for system tools; a few may overlap even on a small machine.
    m_background.setMaxThreadCount(qMax(4, QThread::idealThreadCount()));
}

MacReadings::~MacReadings()
{
    // The jobs hold a bare this, so none may outlive the object.
    m_background.waitForDone();
}

void MacReadings::waitForBackground()
{
    m_background.waitForDone();
}

void MacReadings::setHardware(const HardwareDetails &details)
{
    if (details == m_hardware)
        return;
    m_hardware = details;
    emit hardwareChanged();
}

void MacReadings::reloadHardware()
{
    m_background.start([this, read = m_services.readHardware] {
        const HardwareDetails details = read();
        QMetaObject::invokeMethod(
            this,
            [this, details] {
                // Stored first, since runHealth() copies m_hardware into its job.
                setHardware(details);
                runHealth();
            },
            Qt::QueuedConnection);
    });
}

void MacReadings::runHealth()
{
    // With runs 1 and 2 under way, if 2 lands first m_healthShown becomes 2 and run 1 is dropped,
    // as 1 < 2.
    const quint64 ticket = ++m_healthStarted;
    // Sampled here rather than in the job, which gets only the copied number.
    const double memoryUsedGB = m_sampler->snapshot().memoryUsedGB;
    m_background.start([this, run = m_services.runHealth, profile = m_profile, hardware = m_hardware,
                        memoryUsedGB, ticket] {
        const HealthReport report = run(profile, hardware, memoryUsedGB);
        QMetaObject::invokeMethod(
            this,
            [this, report, ticket] {
                // A run that started before the one shown never replaces it.
                if (ticket < m_healthShown)
                    return;
                m_healthShown = ticket;
                m_health = report;
                emit healthChanged();
            },
            Qt::QueuedConnection);
    });
    readLowPowerMode();
}

void MacReadings::readLowPowerMode()
{
    if (!m_lowPowerMode)
        return;
    const quint64 ticket = ++m_powerStarted;
    m_background.start([this, read = m_services.readPowerSettings, ticket] {
        const bool on = PowerSettings::lowPowerModeOn(read());
        QMetaObject::invokeMethod(
            this,
            [this, on, ticket] {
                if (ticket < m_powerShown)
                    return;
                m_powerShown = ticket;
                if (on == m_lowPowerMode)
                    return;
                m_lowPowerMode = on;
                emit lowPowerModeChanged();
            },
            Qt::QueuedConnection);
    });
}

void MacReadings::openSystemInformation()
{
    m_background.start([this] {
        const QString app = Workspace::applicationPath(QStringLiteral("com.apple.SystemProfiler"))
                                .value_or(SystemRoot::path(QStringLiteral("/System/Applications/Utilities/System Information.app")));
        QString error;
        if (Workspace::openApplication(app, &error))
            return;
        QMetaObject::invokeMethod(
            this, [this, error] { emit toastMade(Toast::error(QStringLiteral("Could not open System Information: ") + error)); },
            Qt::QueuedConnection);
    });
}
