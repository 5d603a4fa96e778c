#pragma once

#include "AppModel.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QGuiApplication>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// Timers that fire only when a test moves the clock on.
class FakeTimers
{
public:
    void after(int ms, QObject *context, std::function<void()> task);
    // Moves the clock on, firing every timer that comes due, in order.
    void advance(int ms);
    qint64 now() const { return m_now; }

private:
    struct Timer
    {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> task;
    };
    qint64 m_now = 0;
    std::vector<Timer> m_timers;
};

// A simulated Mac (the laptop unless named) with a catalog of the test's own
// (empty: the shipped one) and the store built on it as the application builds
// it, with fake timers, an instant hardware read and a health check that reports
// nothing unless the test says.
class StoreWorld
{
public:
    explicit StoreWorld(const QByteArray &catalog = QByteArray(), const QString &machine = QStringLiteral("laptop"));

    // Builds the store once and waits for its first refresh.
    AppModel &store();
    // Builds the store without waiting.
    AppModel &build();

    // Waits until `done` holds, running the main loop; false after 20 s.
    static bool waitFor(const std::function<bool()> &done);
    // Runs one batch through perform and waits until its refresh has published.
    AppModel::Errors run(const QStringList &ids, bool apply);
    // Waits for every queued batch and refresh to publish.
    void settle();

    TweakItem item(const QString &id);
    // Removes every application bundle and the Steam library of a simulated Mac:
    // game discovery finds nothing.
    static void removeGames(SimMac &mac);
    QString toastText() const;

    SimMac mac;
    FakeTimers timers;
    AppModel::Services services;

private:
    int m_argc = 1;
    char m_name[6] = "store";
    char *m_argv[1] = {m_name};
    QGuiApplication m_app{m_argc, m_argv};
    std::unique_ptr<AppModel> m_store;
};
