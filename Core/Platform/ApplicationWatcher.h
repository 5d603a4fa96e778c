#pragma once

#include "Platform/Workspace.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Launch and quit notifications for applications: watches the processes of this
// machine whose executable lies in an application bundle and reports those that
// appear and those that end. The applications running when it starts are the
// baseline and are not reported. Runs on the thread it lives on.
class ApplicationWatcher : public QObject
{
    Q_OBJECT

public:
    using Lister = std::function<QList<Workspace::RunningApplication>()>;

    explicit ApplicationWatcher(QObject *parent = nullptr);
    // `lister` replaces Workspace::runningApplications (tests).
    ApplicationWatcher(Lister lister, int intervalMs, QObject *parent = nullptr);

    void start();
    // One look at the running applications; the timer calls it.
    void poll();

    Q_SIGNAL void launched(const Workspace::RunningApplication &app);
    Q_SIGNAL void terminated(const Workspace::RunningApplication &app);

private:
    Lister m_lister;
    QTimer m_timer;
    QList<Workspace::RunningApplication> m_known;
    bool m_started = false;
};
