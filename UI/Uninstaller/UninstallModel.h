#pragma once

#include "PageHost.h"

#include "Maintenance/InstalledApp.h"
#include "Maintenance/Leftover.h"
#include "Maintenance/Uninstaller.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The Uninstaller page's model: the installed applications with their sizes as
// they are measured, the search, the picked application with its leftovers and
// the ones chosen to go with it, and the confirmed move to the Trash with its
// history entry and toast. Nothing is listed until the page asks. Lives on the
// main thread; listing and leftover search run on a pool of its own, sizes one
// by one on a low-priority pool, and their results come back queued. Reaches the
// store through its PageHost.
class UninstallModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY appsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedDetails READ selectedDetails NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedIcon READ selectedIcon NOTIFY selectedChanged)
    Q_PROPERTY(QString uninstallLabel READ uninstallLabel NOTIFY selectedChanged)
    Q_PROPERTY(QString leftoversHeading READ leftoversHeading NOTIFY leftoversChanged)
    Q_PROPERTY(bool noLeftovers READ noLeftovers NOTIFY leftoversChanged)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the uninstaller model.")

public:
    explicit UninstallModel(std::unique_ptr<PageHost> host, QObject *parent = nullptr);
    // Waits for the work still running.
    ~UninstallModel() override;

    // The installed applications as listed, sizes filled in as measured.
    const QList<InstalledApp> &apps() const { return m_apps; }
    bool empty() const { return m_apps.isEmpty(); }
    Q_SIGNAL void appsChanged();
    // The applications the search lets through, in list order: the lower-cased
    // query within the lower-cased name or identifier.
    QList<InstalledApp> visible() const;
    static QList<InstalledApp> filtered(const QList<InstalledApp> &apps, const QString &search);
    // The icon file of a listed application's bundle; empty when it has none.
    QString iconOf(const QString &path) const { return m_icons.value(path); }

    // A copy of the picked application as it was when picked.
    const std::optional<InstalledApp> &selected() const { return m_selected; }
    bool hasSelection() const { return m_selected.has_value(); }
    QString selectedName() const;
    QString selectedDetails() const;
    QString selectedIcon() const;
    QString uninstallLabel() const;
    Q_SIGNAL void selectedChanged();

    const QList<Leftover> &leftovers() const { return m_leftovers; }
    QString leftoversHeading() const;
    bool noLeftovers() const { return m_leftovers.isEmpty(); }
    Q_SIGNAL void leftoversChanged();

    // Paths of the leftovers that go to the Trash with the application.
    const QSet<QString> &chosen() const { return m_chosen; }
    Q_SIGNAL void chosenChanged();

    bool loading() const { return m_loading; }
    Q_SIGNAL void loadingChanged();
    bool working() const { return m_working; }
    Q_SIGNAL void workingChanged();

    QString search() const { return m_search; }
    void setSearch(const QString &text);
    Q_SIGNAL void searchChanged();

    QString hint() const;

    // Lists the applications in the background, then measures each.
    Q_INVOKABLE void load();
    // Picks an application and searches its leftovers; all start chosen.
    void select(const InstalledApp &app);
    Q_INVOKABLE void select(const QString &path);
    // Switches one leftover in or out of what goes with the application.
    Q_INVOKABLE void toggleLeftover(const QString &path);
    // Asks in the window, then moves the picked application and its chosen
    // leftovers to the Trash. Nothing without a selection.
    Q_INVOKABLE void uninstall();

    // Lines a history entry gives to leftovers, after the application's own.
    static constexpr int kLeftoverLines = 12;

private:
    void sizeApps();
    void confirmed(const InstalledApp &app);
    void remove(const InstalledApp &app, const QList<Leftover> &removed, qint64 appSize);
    void removed(const InstalledApp &app, const QList<Leftover> &removed, qint64 appSize,
                 const Uninstaller::Outcome &outcome);
    void searchLeftovers(const InstalledApp &app, bool keepChoices);
    void setLeftovers(const QList<Leftover> &leftovers, const QSet<QString> &chosen);
    void setSelected(const std::optional<InstalledApp> &app);
    void setLoading(bool on);
    void setWorking(bool on);

    std::unique_ptr<PageHost> m_host;
    QList<InstalledApp> m_apps;
    QHash<QString, QString> m_icons; // bundle path -> icon file
    std::optional<InstalledApp> m_selected;
    QList<Leftover> m_leftovers;
    QSet<QString> m_chosen;
    bool m_loading = false;
    bool m_working = false;
    QString m_search;
    // Last, so that their work ends while everything above still exists.
    QThreadPool m_sizing;
    QThreadPool m_pool;
};
