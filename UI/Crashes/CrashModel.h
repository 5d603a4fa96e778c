#pragma once

#include "CrashStore.h"

#include "Monitor/CrashGroup.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The crash page's model: the groups of the last scan of the diagnostic reports
// and whether a scan is running. Built empty and idle; the page starts the scans,
// which run in the background. Only the newest scan started publishes its groups,
// and the model stays loading until it has.
class CrashModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the crash model.")

public:
    // The reports of the last `days` days, grouped; runs on the background pool.
    using Scan = std::function<QList<CrashGroup>(int days)>;

    // The window scanned, the one the page's subtitle names.
    static constexpr int kDays = 60;

    explicit CrashModel(std::unique_ptr<CrashStore> store, QObject *parent = nullptr);
    CrashModel(std::unique_ptr<CrashStore> store, Scan scan, QObject *parent = nullptr);
    // Waits for the running scans; their results are dropped.
    ~CrashModel() override;

    // The groups of the last finished scan, newest group first.
    const QList<CrashGroup> &groups() const { return m_groups; }
    Q_SIGNAL void groupsChanged();

    bool loading() const { return m_loading; }
    Q_SIGNAL void loadingChanged();

    // Starts a scan and returns at once.
    Q_INVOKABLE void load();

    // Shows the group's newest report in the file manager.
    Q_INVOKABLE void showReport(const QString &groupId);
    // Opens the assistant's panel and asks it about the group.
    Q_INVOKABLE void askAbout(const QString &groupId);

    // Blocks until the scans started so far have finished; their results are
    // then queued for the main thread (tests).
    void waitForScans();

private:
    const CrashGroup *group(const QString &id) const;
    void publish(int scan, const QList<CrashGroup> &groups);

    std::unique_ptr<CrashStore> m_store;
    Scan m_scan;
    QList<CrashGroup> m_groups;
    bool m_loading = false;
    // The number of the newest scan started; only its result is applied.
    int m_lastScan = 0;
    // Last, so that its scans end while everything above still exists.
    QThreadPool m_pool;
};
