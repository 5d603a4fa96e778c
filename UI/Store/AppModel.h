#pragma once

#include "AlertRequest.h"
#include "MascotMood.h"
#include "MenuBarState.h"
#include "Page.h"
#include "Toast.h"
#include "TweakItem.h"

#include "Monitor/HealthReport.h"
#include "System/ChangeEntry.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"
#include "Tweaks/TweakEngine.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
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
class NetworkModel;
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
Q_MOC_INCLUDE("NetworkModel.h")
Q_MOC_INCLUDE("StartupModel.h")
Q_MOC_INCLUDE("UninstallModel.h")
Q_MOC_INCLUDE("UpdateModel.h")
Q_MOC_INCLUDE("WindowsGamesModel.h")

// The one store every page and page model reaches: navigation, the tweak items
// and their batches, toasts and confirmations, this Mac's hardware and health,
// the theme, and the services and page models it owns for its whole life.
// Lives on the main thread; every published field is written there. Tweak-engine
// work runs on the serial queue "zorvek.engine", hardware reads and health checks
// on a low-priority background pool, and their results come back queued.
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
    Q_PROPERTY(bool celebrating READ celebrating NOTIFY celebratingChanged)
    Q_PROPERTY(bool zorOpen READ zorOpen WRITE setZorOpen NOTIFY zorOpenChanged)
    Q_PROPERTY(AskZorModel *zor READ zor CONSTANT)
    Q_PROPERTY(BoostModel *boost READ boost CONSTANT)
    Q_PROPERTY(CleanerModel *cleaner READ cleaner CONSTANT)
    Q_PROPERTY(StartupModel *startup READ startup CONSTANT)
    Q_PROPERTY(NetworkModel *network READ network CONSTANT)
    Q_PROPERTY(WindowsGamesModel *windowsGames READ windowsGames CONSTANT)
    Q_PROPERTY(UninstallModel *uninstall READ uninstall CONSTANT)
    Q_PROPERTY(CrashModel *crashes READ crashes CONSTANT)
    Q_PROPERTY(AccountModel *account READ account CONSTANT)
    Q_PROPERTY(UpdateModel *updates READ updates CONSTANT)
    Q_PROPERTY(ControllerModel *controllers READ controllers CONSTANT)
    Q_PROPERTY(qint64 themeVersion READ themeVersion NOTIFY themeVersionChanged)
    Q_PROPERTY(MenuBarState *menuBar READ menuBar CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString riskFilter READ riskFilterText WRITE setRiskFilterText NOTIFY riskFilterChanged)
    Q_PROPERTY(bool onlyApplied READ onlyApplied WRITE setOnlyApplied NOTIFY onlyAppliedChanged)
    Q_PROPERTY(bool onlyRecommended READ onlyRecommended WRITE setOnlyRecommended NOTIFY onlyRecommendedChanged)
    Q_PROPERTY(QString loadError READ loadErrorText CONSTANT)
    Q_PROPERTY(QObject *sampler READ samplerObject CONSTANT)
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
    using Errors = TweakEngine::Results;
    using Done = std::function<void(const Errors &)>;

    // The slow or timed services the store calls, replaceable in tests.
    struct Services
    {
        // Runs on the background pool.
        std::function<HardwareDetails()> readHardware;
        // Runs on the background pool.
        std::function<HealthReport(const SystemProfile &, const HardwareDetails &, double memoryUsedGB)> runHealth;
        // Runs `task` on the main thread after `ms`, unless `context` is gone first.
        std::function<void(int ms, QObject *context, std::function<void()> task)> after;

        static Services system();
    };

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

    // --- Tweak state
    const QList<TweakItem> &items() const { return m_items; }
    QVariantList itemList() const;
    Q_SIGNAL void itemsChanged();

    const QList<ChangeEntry> &history() const { return m_history; }
    QVariantList historyList() const;
    // Models that record a change themselves copy the engine history's entries here.
    void setHistory(const QList<ChangeEntry> &entries);
    Q_SIGNAL void historyChanged();

    const QList<TweakPtr> &drifted() const { return m_drifted; }
    QStringList driftedIds() const;
    Q_SIGNAL void driftedChanged();

    // Ids of the tweaks inside a running batch.
    QSet<QString> busy() const;
    QStringList busyIds() const;
    Q_INVOKABLE bool isBusy(const QString &tweakId) const { return m_busyCount.contains(tweakId); }
    Q_SIGNAL void busyChanged();

    // A batch of more than one tweak is running.
    bool bulkBusy() const { return m_bulkCount > 0; }
    Q_SIGNAL void bulkBusyChanged();

    bool loading() const { return m_loading; }
    Q_SIGNAL void loadingChanged();

    const std::optional<Toast> &toast() const { return m_toast; }
    void setToast(const std::optional<Toast> &toast);
    QVariant toastValue() const;
    void setToastValue(const QVariant &value);
    Q_SIGNAL void toastChanged();

    const std::optional<TweakItem> &confirming() const { return m_confirming; }
    void setConfirming(const std::optional<TweakItem> &item);
    QVariant confirmingValue() const;
    void setConfirmingValue(const QVariant &value);
    Q_SIGNAL void confirmingChanged();

    // The two-button alert page models raise in the window.
    AlertRequest *alert() const { return m_alert; }

    bool celebrating() const { return m_celebrating; }
    Q_SIGNAL void celebratingChanged();

    // --- This Mac
    const HardwareDetails &hardware() const { return m_hardware; }
    QVariantMap hardwareMap() const;
    Q_SIGNAL void hardwareChanged();

    const HealthReport &health() const { return m_health; }
    QVariant healthValue() const;
    Q_SIGNAL void healthChanged();

    const SystemProfile &profile() const { return m_profile; }

    // Checks the Mac in the background and publishes the report. Overlapping runs
    // publish in the order they were started.
    Q_INVOKABLE void runHealth();
    // Reads the hardware again in the background, publishes it, then checks health.
    Q_INVOKABLE void reloadHardware();

    // Opens the system's System Information; an error shows as a toast.
    Q_INVOKABLE void openSystemInformation();

    // --- Look
    qint64 themeVersion() const { return m_themeVersion; }
    Q_SIGNAL void themeVersionChanged();
    // Stores "theme", rewrites the palette ("extreme" orange, anything else green)
    // and counts themeVersion up, which rebuilds the views.
    Q_INVOKABLE void setTheme(const QString &name);

    MenuBarState *menuBar() const { return m_menuBar; }

    MascotMood mascotMood() const;
    QString mascotMoodText() const { return mascotMood().text(); }
    Q_SIGNAL void mascotMoodChanged();

    // --- Tweaks page filters
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    Q_SIGNAL void searchChanged();

    const std::optional<Risk> &riskFilter() const { return m_riskFilter; }
    void setRiskFilter(const std::optional<Risk> &risk);
    // The risk's text, or the empty text for all risks.
    QString riskFilterText() const { return m_riskFilter ? riskText(*m_riskFilter) : QString(); }
    void setRiskFilterText(const QString &text) { setRiskFilter(riskFromText(text)); }
    Q_SIGNAL void riskFilterChanged();

    bool onlyApplied() const { return m_onlyApplied; }
    void setOnlyApplied(bool on);
    Q_SIGNAL void onlyAppliedChanged();

    bool onlyRecommended() const { return m_onlyRecommended; }
    void setOnlyRecommended(bool on);
    Q_SIGNAL void onlyRecommendedChanged();

    // --- Owned services and page models
    TweakEngine *engine() const { return m_engine.get(); }
    const std::optional<QString> &loadError() const { return m_loadError; }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    SystemSampler *sampler() const { return m_sampler; }
    QObject *samplerObject() const;
    SerialQueue &queue() const { return *m_queue; }

    AskZorModel *zor() const { return m_zor; }
    BoostModel *boost() const { return m_boost; }
    CleanerModel *cleaner() const { return m_cleaner; }
    StartupModel *startup() const { return m_startup; }
    NetworkModel *network() const { return m_network; }
    WindowsGamesModel *windowsGames() const { return m_windowsGames; }
    UninstallModel *uninstall() const { return m_uninstall; }
    CrashModel *crashes() const { return m_crashes; }
    AccountModel *account() const { return m_account; }
    UpdateModel *updates() const { return m_updates; }
    ControllerModel *controllers() const { return m_controllers; }

    // --- Tweak items, batches and profiles (AppModelTweaks.cpp)

    // Reads every tweak's state on the engine queue and publishes items, drifted
    // and history, then clears `loading`.
    Q_INVOKABLE void refresh();

    // Categories of the items: the known ones in their order, then the others sorted.
    QStringList categories() const;
    Q_INVOKABLE int count(const QString &category) const;
    // The category's items that pass the search text and filters.
    QList<TweakItem> visible(const QString &category) const;
    Q_INVOKABLE QVariantList visibleItems(const QString &category) const;

    QList<TweakItem> recommended() const;
    QList<TweakItem> recommendedPending() const;
    QList<TweakItem> appliedByZorvek() const;
    QVariantList recommendedList() const;
    QVariantList recommendedPendingList() const;
    QVariantList appliedByZorvekList() const;
    int appliedCount() const;
    int undoneCount() const;
    int highRiskOn() const;

    // Switches one tweak from its state at the last refresh: asks first before
    // applying a high-risk tweak or one with a confirmation text. Does nothing
    // while the tweak is busy or its last batch's result is not read back yet.
    void toggle(const TweakItem &item);
    // From views: a TweakItem or a tweak id.
    Q_INVOKABLE void toggle(const QVariant &item);
    // Applies the tweak waiting in `confirming`.
    Q_INVOKABLE void confirmPending();

    // Runs one batch on the engine queue; on the main thread afterwards shows the
    // result toast, refreshes, then calls `done` with the errors.
    void perform(const QList<TweakItem> &items, bool apply, const Done &done = {});
    // From views: TweakItems or tweak ids.
    Q_INVOKABLE void perform(const QVariantList &items, bool apply);
    Q_INVOKABLE void reapplyDrifted();

    // Ask the window for the save or open panel; it answers with the location.
    Q_INVOKABLE void exportProfile();
    Q_INVOKABLE void importProfile();
    Q_SIGNAL void profileSaveRequested(const QString &suggestedName);
    Q_SIGNAL void profileOpenRequested();
    // Write or read the profile file at a chosen location, with their toasts.
    Q_INVOKABLE void exportProfileTo(const QUrl &location);
    Q_INVOKABLE void importProfileFrom(const QUrl &location);

    Q_INVOKABLE QString categoryIcon(const QString &category) const;
    Q_INVOKABLE QString categorySubtitle(const QString &category) const;

private:
    struct Reading;

    void build();
    void setLoading(bool on);
    void setHardware(const HardwareDetails &details);
    void setCelebrating(bool on);
    void publish(const Reading &reading, quint64 ticket);
    void changeBusy(const QList<TweakItem> &items, int delta);
    // `unrecorded`: the tweaks whose change stands but could not be recorded, and why.
    void finish(const QList<TweakItem> &items, bool apply, const Errors &errors, const Errors &unrecorded,
                const Done &done);
    void report(const QList<TweakItem> &items, const Errors &errors, const Errors &unrecorded, bool apply);
    const TweakItem *item(const QString &id) const;
    QList<TweakItem> itemsFrom(const QVariantList &list) const;
    // Emits mascotMoodChanged when an input changed the mood.
    void moodInputsChanged();

    Services m_services;

    Page m_page;
    QList<TweakItem> m_items;
    QList<ChangeEntry> m_history;
    QList<TweakPtr> m_drifted;
    QHash<QString, int> m_busyCount;     // tweak id -> running batches holding it
    int m_bulkCount = 0;                 // running batches of more than one tweak
    QHash<QString, quint64> m_unreadBack; // tweak id -> the refresh that reads its last batch back
    bool m_loading = true;
    std::optional<Toast> m_toast;
    std::optional<TweakItem> m_confirming;
    AlertRequest *m_alert = nullptr;
    HardwareDetails m_hardware;
    HealthReport m_health;
    bool m_celebrating = false;
    bool m_zorOpen = false;

    AskZorModel *m_zor = nullptr;
    BoostModel *m_boost = nullptr;
    CleanerModel *m_cleaner = nullptr;
    StartupModel *m_startup = nullptr;
    NetworkModel *m_network = nullptr;
    WindowsGamesModel *m_windowsGames = nullptr;
    UninstallModel *m_uninstall = nullptr;
    CrashModel *m_crashes = nullptr;
    AccountModel *m_account = nullptr;
    UpdateModel *m_updates = nullptr;
    ControllerModel *m_controllers = nullptr;

    qint64 m_themeVersion = 0;
    MenuBarState *m_menuBar = nullptr;
    QString m_search;
    std::optional<Risk> m_riskFilter;
    bool m_onlyApplied = false;
    bool m_onlyRecommended = false;
    std::unique_ptr<TweakEngine> m_engine;
    std::optional<QString> m_loadError;
    SystemProfile m_profile;
    SystemSampler *m_sampler = nullptr;

    quint64 m_refreshTicket = 0;  // refreshes queued
    quint64 m_healthStarted = 0;  // health runs started
    quint64 m_healthShown = 0;    // the run whose report is published
    MascotMood m_mood;
    bool m_moodHeld = false; // while a batch's completion changes several inputs

    // Last, so that they finish their work while everything above still exists.
    std::unique_ptr<SerialQueue> m_queue;
    QThreadPool m_background;
};
