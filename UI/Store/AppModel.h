#pragma once

#include "AlertRequest.h"
#include "MacReadings.h"
#include "MascotMood.h"
#include "MenuBarState.h"
#include "Page.h"
#include "StoreServices.h"
#include "Toast.h"
#include "TweakFilter.h"
#include "TweakItem.h"
#include "TweakStore.h"

#include "Monitor/HealthReport.h"
#include "System/ChangeEntry.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"
#include "Tweaks/TweakEngine.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AccountModel;
class AskZorModel;
class BoostModel;
class CleanerModel;
class ControllerModel;
class CrashModel;
class LiveMetricsModel;
class NetworkModel;
class ReportsModel;
class SerialQueue;
class StartupModel;
class SystemSampler;
class UninstallModel;
class UpdateModel;
class WindowsGamesModel;

// The page models' properties need their types complete where moc's code is built.
Q_MOC_INCLUDE("AccountModel.h")
Q_MOC_INCLUDE("AskZorModel.h")
Q_MOC_INCLUDE("BoostModel.h")
Q_MOC_INCLUDE("CleanerModel.h")
Q_MOC_INCLUDE("ControllerModel.h")
Q_MOC_INCLUDE("CrashModel.h")
Q_MOC_INCLUDE("LiveMetricsModel.h")
Q_MOC_INCLUDE("NetworkModel.h")
Q_MOC_INCLUDE("StartupModel.h")
Q_MOC_INCLUDE("UninstallModel.h")
Q_MOC_INCLUDE("UpdateModel.h")
Q_MOC_INCLUDE("Monitor/SystemSampler.h")
Q_MOC_INCLUDE("WindowsGamesModel.h")

// The one store every page and page model reaches: navigation, the tweak items
// and their batches (kept by its TweakStore), toasts and confirmations, what it
// knows of this Mac (kept by its MacReadings), the theme, and the services and
// page models it owns for its whole life; it publishes the fields of the two
// areas it owns. Lives on the main thread; every published field is written
// there. Tweak-engine work runs on the serial queue "zorvek.engine", hardware
// reads, health checks and power reads on a low-priority background pool, and
// their results come back queued.
class AppModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Page page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QVariantList items READ itemList NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList history READ historyList NOTIFY historyChanged)
    Q_PROPERTY(QStringList drifted READ driftedIds NOTIFY driftedChanged)
    Q_PROPERTY(QStringList busy READ busyIds NOTIFY busyChanged)
    Q_PROPERTY(bool bulkBusy READ bulkBusy NOTIFY bulkBusyChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariant toast READ toastValue WRITE setToastValue NOTIFY toastChanged)
    Q_PROPERTY(QVariant confirming READ confirmingValue WRITE setConfirmingValue NOTIFY confirmingChanged)
    Q_PROPERTY(AlertRequest *alert READ alert CONSTANT)
    Q_PROPERTY(QVariantMap hardware READ hardwareMap NOTIFY hardwareChanged)
    Q_PROPERTY(QVariant health READ healthValue NOTIFY healthChanged)
    Q_PROPERTY(QVariantMap profile READ profileMap CONSTANT)
    Q_PROPERTY(bool sensorsOpen READ sensorsOpen CONSTANT)
    Q_PROPERTY(QVariant lowPowerMode READ lowPowerModeValue NOTIFY lowPowerModeChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(bool celebrating READ celebrating NOTIFY celebratingChanged)
    Q_PROPERTY(bool zorOpen READ zorOpen WRITE setZorOpen NOTIFY zorOpenChanged)
    Q_PROPERTY(AskZorModel *zor READ zor CONSTANT)
    Q_PROPERTY(BoostModel *boost READ boost CONSTANT)
    Q_PROPERTY(CleanerModel *cleaner READ cleaner CONSTANT)
    Q_PROPERTY(StartupModel *startup READ startup CONSTANT)
    Q_PROPERTY(NetworkModel *network READ network CONSTANT)
    Q_PROPERTY(WindowsGamesModel *windowsGames READ windowsGames CONSTANT)
    Q_PROPERTY(UninstallModel *uninstall READ uninstall CONSTANT)
    Q_PROPERTY(LiveMetricsModel *liveMetrics READ liveMetrics CONSTANT)
    Q_PROPERTY(CrashModel *crashes READ crashes CONSTANT)
    Q_PROPERTY(AccountModel *account READ account CONSTANT)
    Q_PROPERTY(UpdateModel *updates READ updates CONSTANT)
    Q_PROPERTY(ControllerModel *controllers READ controllers CONSTANT)
    Q_PROPERTY(int themeVersion READ themeVersion NOTIFY themeVersionChanged)
    Q_PROPERTY(MenuBarState *menuBar READ menuBar CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString riskFilter READ riskFilterText WRITE setRiskFilterText NOTIFY riskFilterChanged)
    Q_PROPERTY(bool onlyApplied READ onlyApplied WRITE setOnlyApplied NOTIFY onlyAppliedChanged)
    Q_PROPERTY(bool onlyRecommended READ onlyRecommended WRITE setOnlyRecommended NOTIFY onlyRecommendedChanged)
    Q_PROPERTY(QString loadError READ loadErrorText CONSTANT)
    Q_PROPERTY(SystemSampler *sampler READ sampler CONSTANT)
    Q_PROPERTY(QString mascotMood READ mascotMoodText NOTIFY mascotMoodChanged)
    Q_PROPERTY(QStringList categories READ categories NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList recommended READ recommendedList NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList recommendedPending READ recommendedPendingList NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList appliedByZorvek READ appliedByZorvekList NOTIFY itemsChanged)
    Q_PROPERTY(int appliedCount READ appliedCount NOTIFY itemsChanged)
    Q_PROPERTY(int highRiskOn READ highRiskOn NOTIFY itemsChanged)
    Q_PROPERTY(int undoneCount READ undoneCount NOTIFY historyChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The application builds the store.")

public:
    using Toast = ::Toast;
    // Tweak id to error text, for the tweaks of a batch that failed.
    using Errors = TweakStore::Errors;
    using Done = TweakStore::Done;

    using Services = StoreServices;

    // Builds the complete store, in order: the start page, the crash, account,
    // update and controller models, the menu-bar state, the sampler, the engine
    // queue, the system profile, the tweak engine and the page models; then queues
    // the first refresh, starts the sampler and reads the hardware in the background.
    explicit AppModel(QObject *parent = nullptr);
    explicit AppModel(Services services, QObject *parent = nullptr);
    // Waits for the background work and the engine queue.
    ~AppModel() override;

    // The graphical application's store, built on first use and kept for the process.
    static AppModel *shared();

    // The page the "startPage" setting names, else the System Monitor.
    static Page startPage();

    // Blocks until the engine work or the background work asked for so far has
    // finished; their results are then queued for the main thread (tests,
    // command-line modes).
    void waitForEngine();
    void waitForBackground();

    // --- Navigation
    Page page() const { return m_page; }
    void setPage(const Page &page);
    Q_SIGNAL void pageChanged();
    // Opens a page by its case name ("monitor", "tweaks" with a category, ...).
    Q_INVOKABLE bool open(const QString &name, const QString &category = QString());

    bool zorOpen() const { return m_zorOpen; }
    void setZorOpen(bool open);
    Q_SIGNAL void zorOpenChanged();

    // --- Tweak state (kept by the TweakStore)
    const QList<TweakItem> &items() const { return m_tweaks->items(); }
    QVariantList itemList() const;
    Q_SIGNAL void itemsChanged();

    const QList<ChangeEntry> &history() const { return m_tweaks->history(); }
    QVariantList historyList() const;
    // Models that record a change themselves copy the engine history's entries here.
    void setHistory(const QList<ChangeEntry> &entries);
    Q_SIGNAL void historyChanged();

    const QList<TweakPtr> &drifted() const { return m_tweaks->drifted(); }
    QStringList driftedIds() const;
    Q_SIGNAL void driftedChanged();

    // Ids of the tweaks inside a running batch.
    QSet<QString> busy() const { return m_tweaks->busy(); }
    QStringList busyIds() const;
    Q_SIGNAL void busyChanged();

    // A batch of more than one tweak is running.
    bool bulkBusy() const { return m_tweaks->bulkBusy(); }
    Q_SIGNAL void bulkBusyChanged();

    bool loading() const { return m_tweaks->loading(); }
    Q_SIGNAL void loadingChanged();

    const std::optional<Toast> &toast() const { return m_toast; }
    void setToast(const std::optional<Toast> &toast);
    QVariant toastValue() const;
    void setToastValue(const QVariant &value);
    Q_SIGNAL void toastChanged();

    const std::optional<TweakItem> &confirming() const { return m_tweaks->confirming(); }
    void setConfirming(const std::optional<TweakItem> &item) { m_tweaks->setConfirming(item); }
    QVariant confirmingValue() const;
    void setConfirmingValue(const QVariant &value);
    Q_SIGNAL void confirmingChanged();

    // The two-button alert page models raise in the window.
    AlertRequest *alert() const { return m_alert; }

    bool celebrating() const { return m_tweaks->celebrating(); }
    Q_SIGNAL void celebratingChanged();

    // --- This Mac (kept by the MacReadings, see there)
    const HardwareDetails &hardware() const { return m_mac->hardware(); }
    QVariantMap hardwareMap() const;
    Q_SIGNAL void hardwareChanged();

    const HealthReport &health() const { return m_mac->health(); }
    QVariant healthValue() const;
    Q_SIGNAL void healthChanged();

    const SystemProfile &profile() const { return m_mac->profile(); }
    // Views read its fields by name: absent core counts are undefined, and
    // pmsetKeys is a sorted list.
    QVariantMap profileMap() const;

    // Whether the SMC could be opened; it is never opened again.
    bool sensorsOpen() const { return m_mac->sensorsOpen(); }

    // As last read off the main thread: at start, after each batch and with each
    // health run; off until the first read. Nothing (for views undefined) on a
    // Mac without Low Power Mode.
    const std::optional<bool> &lowPowerMode() const { return m_mac->lowPowerMode(); }
    QVariant lowPowerModeValue() const { return lowPowerMode() ? QVariant(*lowPowerMode()) : QVariant(); }
    Q_SIGNAL void lowPowerModeChanged();

    // The running version, the one the updater reads.
    QString version() const { return m_mac->version(); }

    // Checks the Mac in the background and publishes the report (and Low Power
    // Mode). Overlapping runs publish in the order they were started.
    Q_INVOKABLE void runHealth() { m_mac->runHealth(); }
    // Reads the hardware again in the background, publishes it, then checks health.
    Q_INVOKABLE void reloadHardware() { m_mac->reloadHardware(); }

    // Opens the system's System Information; an error shows as a toast.
    Q_INVOKABLE void openSystemInformation() { m_mac->openSystemInformation(); }

    // --- Look
    int themeVersion() const { return m_themeVersion; }
    Q_SIGNAL void themeVersionChanged();
    // Stores "theme", rewrites the palette ("extreme" orange, anything else green)
    // and counts themeVersion up, which rebuilds the views.
    Q_INVOKABLE void setTheme(const QString &name);

    MenuBarState *menuBar() const { return m_menuBar; }

    MascotMood mascotMood() const;
    QString mascotMoodText() const { return mascotMood().text(); }
    Q_SIGNAL void mascotMoodChanged();

    // --- Tweaks page filters
    const TweakFilter &filter() const { return m_filter; }

    QString search() const { return m_filter.search; }
    void setSearch(const QString &text);
    Q_SIGNAL void searchChanged();

    const std::optional<Risk> &riskFilter() const { return m_filter.risk; }
    void setRiskFilter(const std::optional<Risk> &risk);
    // The risk's text, or the empty text for all risks.
    QString riskFilterText() const { return m_filter.risk ? riskText(*m_filter.risk) : QString(); }
    void setRiskFilterText(const QString &text) { setRiskFilter(riskFromText(text)); }
    Q_SIGNAL void riskFilterChanged();

    bool onlyApplied() const { return m_filter.onlyApplied; }
    void setOnlyApplied(bool on);
    Q_SIGNAL void onlyAppliedChanged();

    bool onlyRecommended() const { return m_filter.onlyRecommended; }
    void setOnlyRecommended(bool on);
    Q_SIGNAL void onlyRecommendedChanged();

    // --- Owned services and page models
    TweakStore *tweaks() const { return m_tweaks.get(); }
    TweakEngine *engine() const { return m_tweaks->engine(); }
    const std::optional<QString> &loadError() const { return m_tweaks->loadError(); }
    QString loadErrorText() const { return loadError().value_or(QString()); }
    SystemSampler *sampler() const { return m_sampler; }
    SerialQueue &queue() const { return m_tweaks->queue(); }

    AskZorModel *zor() const { return m_zor; }
    BoostModel *boost() const { return m_boost; }
    CleanerModel *cleaner() const { return m_cleaner; }
    StartupModel *startup() const { return m_startup; }
    NetworkModel *network() const { return m_network; }
    WindowsGamesModel *windowsGames() const { return m_windowsGames; }
    UninstallModel *uninstall() const { return m_uninstall; }
    LiveMetricsModel *liveMetrics() const { return m_liveMetrics; }
    ReportsModel *reports() const { return m_reports; }
    CrashModel *crashes() const { return m_crashes; }
    AccountModel *account() const { return m_account; }
    UpdateModel *updates() const { return m_updates; }
    ControllerModel *controllers() const { return m_controllers; }

    // --- Tweak items, batches and profiles (the TweakStore's, see there)

    Q_INVOKABLE void refresh() { m_tweaks->refresh(); }

    QStringList categories() const { return m_tweaks->categories(); }
    Q_INVOKABLE int count(const QString &category) const { return m_tweaks->count(category); }
    // The category's items that pass the search text and filters.
    QList<TweakItem> visible(const QString &category) const { return m_tweaks->visible(category, m_filter); }

    QList<TweakItem> recommended() const { return m_tweaks->recommended(); }
    QList<TweakItem> recommendedPending() const { return m_tweaks->recommendedPending(); }
    QList<TweakItem> appliedByZorvek() const { return m_tweaks->appliedByZorvek(); }
    QVariantList recommendedList() const;
    QVariantList recommendedPendingList() const;
    QVariantList appliedByZorvekList() const;
    int appliedCount() const { return m_tweaks->appliedCount(); }
    int undoneCount() const { return m_tweaks->undoneCount(); }
    int highRiskOn() const { return m_tweaks->highRiskOn(); }

    void toggle(const TweakItem &item) { m_tweaks->toggle(item); }
    // From views: a TweakItem or a tweak id.
    Q_INVOKABLE void toggle(const QVariant &item);
    Q_INVOKABLE void confirmPending() { m_tweaks->confirmPending(); }

    void perform(const QList<TweakItem> &items, bool apply, const Done &done = {})
    {
        m_tweaks->perform(items, apply, done);
    }
    // From views: TweakItems or tweak ids.
    Q_INVOKABLE void perform(const QVariantList &items, bool apply);
    Q_INVOKABLE void reapplyDrifted() { m_tweaks->reapplyDrifted(); }

    // Ask the window for the save or open panel; it answers with the location.
    Q_INVOKABLE void exportProfile();
    Q_INVOKABLE void importProfile();
    Q_SIGNAL void profileSaveRequested(const QString &suggestedName);
    Q_SIGNAL void profileOpenRequested();
    // Write or read the profile file at a chosen location, with their toasts.
    Q_INVOKABLE void exportProfileTo(const QUrl &location);
    Q_INVOKABLE void importProfileFrom(const QUrl &location);

private:
    void build();
    QList<TweakItem> itemsFrom(const QVariantList &list) const;
    // Emits mascotMoodChanged when an input changed the mood.
    void moodInputsChanged();

    Services m_services;

    Page m_page;
    std::optional<Toast> m_toast;
    AlertRequest *m_alert = nullptr;
    bool m_zorOpen = false;

    AskZorModel *m_zor = nullptr;
    BoostModel *m_boost = nullptr;
    CleanerModel *m_cleaner = nullptr;
    StartupModel *m_startup = nullptr;
    NetworkModel *m_network = nullptr;
    WindowsGamesModel *m_windowsGames = nullptr;
    UninstallModel *m_uninstall = nullptr;
    LiveMetricsModel *m_liveMetrics = nullptr;
    ReportsModel *m_reports = nullptr;
    CrashModel *m_crashes = nullptr;
    AccountModel *m_account = nullptr;
    UpdateModel *m_updates = nullptr;
    ControllerModel *m_controllers = nullptr;

    int m_themeVersion = 0;
    MenuBarState *m_menuBar = nullptr;
    TweakFilter m_filter;
    SystemSampler *m_sampler = nullptr;
    MascotMood m_mood;

    // Last, so that they finish their work while everything above still exists.
    std::unique_ptr<TweakStore> m_tweaks;
    std::unique_ptr<MacReadings> m_mac;
};
