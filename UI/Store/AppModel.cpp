#include "AppModel.h"

#include "AccountModel.h"
#include "AppSettings.h"
#include "AskZorModel.h"
#include "BoostModel.h"
#include "CleanerModel.h"
#include "ControllerModel.h"
#include "CrashModel.h"
#include "NetworkModel.h"
#include "StartupModel.h"
#include "StoreValues.h"
#include "Theme.h"
#include "UninstallModel.h"
#include "UpdateModel.h"
#include "WindowsGamesModel.h"

#include "Monitor/HealthChecks.h"
#include "Monitor/SystemSampler.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"
#include "System/SerialQueue.h"

#include <QTimer>

AppModel::Services AppModel::Services::system()
{
    Services s;
    s.readHardware = [] { return HardwareDetails::read(); };
    s.runHealth = [](const SystemProfile &profile, const HardwareDetails &hardware, double memoryUsedGB) {
        return HealthChecks::run(profile, hardware, memoryUsedGB);
    };
    s.after = [](int ms, QObject *context, std::function<void()> task) {
        QTimer::singleShot(ms, context, std::move(task));
    };
    return s;
}

AppModel::AppModel(QObject *parent)
    : AppModel(Services::system(), parent)
{
}

AppModel::AppModel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    m_background.setThreadPriority(QThread::LowPriority);
    // The jobs mostly wait for system tools; a few may overlap even on a small machine.
    m_background.setMaxThreadCount(qMax(4, QThread::idealThreadCount()));
    build();
}

AppModel::~AppModel()
{
    m_background.waitForDone();
    m_queue.reset();
}

AppModel *AppModel::shared()
{
    static AppModel *store = new AppModel;
    return store;
}

Page AppModel::startPage()
{
    return Page::start(AppSettings::text(QStringLiteral("startPage"), QString()));
}

void AppModel::waitForEngine()
{
    m_queue->wait();
}

void AppModel::waitForBackground()
{
    m_background.waitForDone();
}

void AppModel::build()
{
    // The published fields have their first values already; the order below matters.
    m_page = startPage();
    m_alert = new AlertRequest(this);
    m_crashes = new CrashModel(this);
    m_account = new AccountModel(this);
    m_updates = new UpdateModel(this);
    m_controllers = new ControllerModel(this);
    m_menuBar = new MenuBarState(AppSettings::menuBar(), this);
    m_sampler = new SystemSampler(this);
    m_queue = std::make_unique<SerialQueue>(QStringLiteral("zorvek.engine"));
    m_profile = SystemProfile::detect();
    // A catalog that cannot be loaded leaves the engine absent and keeps the reason.
    try {
        m_engine = std::make_unique<TweakEngine>();
    } catch (const std::exception &e) {
        m_loadError = QString::fromUtf8(e.what());
    }
    // Each page model finds a complete store.
    m_zor = new AskZorModel(this, this);
    m_boost = new BoostModel(this, this);
    m_cleaner = new CleanerModel(this, this);
    m_startup = new StartupModel(this, this);
    m_network = new NetworkModel(this, this);
    m_windowsGames = new WindowsGamesModel(this, this);
    m_uninstall = new UninstallModel(this, this);

    for (auto change : {&AppModel::bulkBusyChanged, &AppModel::busyChanged, &AppModel::celebratingChanged,
                        &AppModel::loadingChanged, &AppModel::toastChanged, &AppModel::healthChanged,
                        &AppModel::itemsChanged})
        connect(this, change, this, &AppModel::moodInputsChanged);
    connect(m_zor, &AskZorModel::thinkingChanged, this, &AppModel::moodInputsChanged);
    m_mood = mascotMood();

    refresh();
    m_sampler->setEfficiencyCores(m_profile.efficiencyCores.value_or(0));
    m_sampler->start();
    reloadHardware();
}

void AppModel::setPage(const Page &page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
}

bool AppModel::open(const QString &name, const QString &category)
{
    const std::optional<Page> page = Page::fromName(name, category);
    if (page)
        setPage(*page);
    return page.has_value();
}

void AppModel::setZorOpen(bool open)
{
    if (open == m_zorOpen)
        return;
    m_zorOpen = open;
    emit zorOpenChanged();
}

void AppModel::setHistory(const QList<ChangeEntry> &entries)
{
    if (entries == m_history)
        return;
    m_history = entries;
    emit historyChanged();
}

QVariantList AppModel::historyList() const
{
    QVariantList list;
    for (const ChangeEntry &e : m_history)
        list << StoreValues::map(e);
    return list;
}

QVariantList AppModel::itemList() const
{
    return StoreValues::list(m_items);
}

QStringList AppModel::driftedIds() const
{
    QStringList ids;
    for (const TweakPtr &t : m_drifted)
        ids << t->id();
    return ids;
}

QSet<QString> AppModel::busy() const
{
    QSet<QString> ids;
    for (auto it = m_busyCount.cbegin(); it != m_busyCount.cend(); ++it)
        ids.insert(it.key());
    return ids;
}

QStringList AppModel::busyIds() const
{
    QStringList ids = m_busyCount.keys();
    ids.sort();
    return ids;
}

void AppModel::setLoading(bool on)
{
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}

void AppModel::setToast(const std::optional<Toast> &toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    emit toastChanged();
}

QVariant AppModel::toastValue() const
{
    return m_toast ? QVariant::fromValue(*m_toast) : QVariant();
}

void AppModel::setToastValue(const QVariant &value)
{
    setToast(value.metaType() == QMetaType::fromType<Toast>() ? std::optional<Toast>(value.value<Toast>())
                                                              : std::nullopt);
}

void AppModel::setConfirming(const std::optional<TweakItem> &item)
{
    if (item == m_confirming)
        return;
    m_confirming = item;
    emit confirmingChanged();
}

QVariant AppModel::confirmingValue() const
{
    return m_confirming ? QVariant::fromValue(*m_confirming) : QVariant();
}

void AppModel::setConfirmingValue(const QVariant &value)
{
    setConfirming(value.metaType() == QMetaType::fromType<TweakItem>()
                      ? std::optional<TweakItem>(value.value<TweakItem>())
                      : std::nullopt);
}

void AppModel::setCelebrating(bool on)
{
    if (on == m_celebrating)
        return;
    m_celebrating = on;
    emit celebratingChanged();
}

void AppModel::setHardware(const HardwareDetails &details)
{
    if (details == m_hardware)
        return;
    m_hardware = details;
    emit hardwareChanged();
}

QVariantMap AppModel::hardwareMap() const
{
    return StoreValues::map(m_hardware);
}

QVariant AppModel::healthValue() const
{
    return QVariant::fromValue(m_health);
}

void AppModel::reloadHardware()
{
    m_background.start([this, read = m_services.readHardware] {
        const HardwareDetails details = read();
        QMetaObject::invokeMethod(
            this,
            [this, details] {
                setHardware(details);
                runHealth();
            },
            Qt::QueuedConnection);
    });
}

void AppModel::runHealth()
{
    const quint64 ticket = ++m_healthStarted;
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
}

void AppModel::openSystemInformation()
{
    m_background.start([this] {
        const QString app = Workspace::applicationPath(QStringLiteral("com.apple.SystemProfiler"))
                                .value_or(SystemRoot::path(QStringLiteral("/System/Applications/Utilities/System Information.app")));
        QString error;
        if (Workspace::openApplication(app, &error))
            return;
        QMetaObject::invokeMethod(
            this, [this, error] { setToast(Toast::error(QStringLiteral("Could not open System Information: ") + error)); },
            Qt::QueuedConnection);
    });
}

void AppModel::setTheme(const QString &name)
{
    AppSettings::instance()->write(QStringLiteral("theme"), name);
    // Builds the palette from the stored setting on its first use, then overwrites it.
    Theme::apply(name);
    ++m_themeVersion;
    emit themeVersionChanged();
}

MascotMood AppModel::mascotMood() const
{
    MascotMood::Signals s;
    s.bulkBusy = bulkBusy();
    s.anyBusy = !m_busyCount.isEmpty();
    s.assistantThinking = m_zor && m_zor->thinking();
    s.celebrating = m_celebrating;
    s.loading = m_loading;
    s.errorToast = m_toast && m_toast->isError;
    s.healthScore = m_health.score();
    s.nothingRecommendedPending = [this] { return recommendedPending().isEmpty(); };
    return MascotMood::of(s);
}

void AppModel::moodInputsChanged()
{
    if (m_moodHeld)
        return;
    const MascotMood mood = mascotMood();
    if (mood == m_mood)
        return;
    m_mood = mood;
    emit mascotMoodChanged();
}

void AppModel::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit searchChanged();
}

void AppModel::setRiskFilter(const std::optional<Risk> &risk)
{
    if (risk == m_riskFilter)
        return;
    m_riskFilter = risk;
    emit riskFilterChanged();
}

void AppModel::setOnlyApplied(bool on)
{
    if (on == m_onlyApplied)
        return;
    m_onlyApplied = on;
    emit onlyAppliedChanged();
}

void AppModel::setOnlyRecommended(bool on)
{
    if (on == m_onlyRecommended)
        return;
    m_onlyRecommended = on;
    emit onlyRecommendedChanged();
}

QObject *AppModel::samplerObject() const
{
    return m_sampler;
}
