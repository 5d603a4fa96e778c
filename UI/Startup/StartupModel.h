#pragma once

#include "PageHost.h"

#include "Maintenance/StartupItem.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The Startup-items page's model: the last listing of launchd jobs and the ones
// being switched. Nothing is listed until the page asks. Listings and changes
// run in the background and land on the main thread; every change is recorded
// in the change history (while there is a tweak engine) and then listed again.
// Reaches the store through its PageHost.
class StartupModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the startup-items model.")

public:
    explicit StartupModel(std::unique_ptr<PageHost> host, QObject *parent = nullptr);
    ~StartupModel() override;

    // The last listing, in its order.
    const QList<StartupItem> &items() const { return m_items; }
    Q_SIGNAL void itemsChanged();

    // Ids of the jobs whose change is running.
    const QSet<QString> &busy() const { return m_busy; }
    Q_SIGNAL void busyChanged();

    // Lists the jobs again in the background.
    Q_INVOKABLE void load();

    // Switches a job to the opposite of its state; a system job being switched
    // off asks first.
    void toggle(const StartupItem &item);
    Q_INVOKABLE void toggle(const QString &id);

    // System Settings › General › Login Items.
    Q_INVOKABLE void openLoginItems();
    // Shows the job's property list in the Finder.
    Q_INVOKABLE void reveal(const QString &id);

    // Blocks until the background work asked for so far is done; its results
    // are then queued for the main thread (tests).
    void waitForWork();

private:
    std::optional<StartupItem> item(const QString &id) const;
    void change(const StartupItem &item);
    void finish(const StartupItem &item, bool enable, const std::optional<QString> &error);

    std::unique_ptr<PageHost> m_host;
    QList<StartupItem> m_items;
    QSet<QString> m_busy;
    // Last, so that its work ends while everything above still exists.
    QThreadPool m_pool;
};
