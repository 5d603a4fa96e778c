/*
 * Detects launches and quits by comparing successive lists of running applications. start stores
 * the baseline and starts the timer; each poll fetches a new list, compares it by process id and
 * bundle path, and emits quits before launches.
 */
#include "Platform/ApplicationWatcher.h"

#include <QSet>

namespace {

// A process id taken over by another application counts as a quit and a launch.
QString keyOf(const Workspace::RunningApplication &app)
{
    return QString::number(app.pid) + QLatin1Char(':') + app.bundlePath;
}

} // namespace

ApplicationWatcher::ApplicationWatcher(QObject *parent)
    : ApplicationWatcher(&Workspace::runningApplications, 1000, parent)
{
}

ApplicationWatcher::ApplicationWatcher(Lister lister, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_lister(std::move(lister))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ApplicationWatcher::poll);
}

void ApplicationWatcher::start()
{
    // A second start would replace the baseline and lose changes not yet reported.
    if (m_started)
        return;
    m_started = true;
    m_known = m_lister();
    m_timer.start();
}

void ApplicationWatcher::poll()
{
    const QList<Workspace::RunningApplication> now = m_lister();
    QSet<QString> before, after;
    for (const auto &app : m_known)
        before.insert(keyOf(app));
    for (const auto &app : now)
        after.insert(keyOf(app));
    // The new list is stored before any signal goes out, so a slot that calls poll compares
    // against it.
    const QList<Workspace::RunningApplication> old = std::exchange(m_known, now);
    for (const auto &app : old)
        if (!after.contains(keyOf(app)))
            emit terminated(app);
    for (const auto &app : now)
        if (!before.contains(keyOf(app)))
            emit launched(app);
}
