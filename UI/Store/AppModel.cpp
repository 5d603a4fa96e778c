/*
 * Builds the central store and joins its parts: the Mac's readings, the tweak engine and the page
 * models. Signals of the readings and of the tweak store are passed on as the store's own, so
 * views need to know only this object, and the mascot's mood is worked out again from several of
 * them. Tweak state stays in the tweak store, while the page, toast, filter and mood are kept here
 * and announced when they change. The last part translates between the variants and URLs that
 * views use and the typed calls behind them.
 */
#include "AppModel.h"

#include "AccountModel.h"
#include "AppAskStore.h"
#include "AppCrashStore.h"
#include "AppPageHost.h"
#include "AppSettings.h"
#include "AskZorModel.h"
#include "BoostModel.h"
#include "CleanerModel.h"
#include "ControllerModel.h"
#include "CrashModel.h"
#include "LiveMetricsModel.h"
#include "NetworkModel.h"
#include "ProfileFile.h"
#include "ReportsModel.h"
#include "StartupModel.h"
#include "StoreValues.h"
#include "Theme.h"
#include "UninstallModel.h"
#include "UpdateModel.h"
#include "WindowsGamesModel.h"

#include "Monitor/SystemSampler.h"

AppModel::AppModel(QObject *parent)
    : AppModel(Services::system(), parent)
{
}

AppModel::AppModel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // Runs once m_services is in place, because the readings and the tweak store are both made
    // from it.
    build();
}

AppModel::~AppModel()
{
    // Both go here, while the sampler and the page models still exist; those are children, which
    // the QObject base deletes only after this body and the members are done.
    m_mac.reset();
    m_tweaks.reset();
}

AppModel *AppModel::shared()
{
    // Created on the first call and never deleted, so its destructor does not run when the program
    // exits.
    static AppModel *store = new AppModel;
    return store;
}

Page AppModel::startPage()
{
    return Page::start(AppSettings::text(QStringLiteral("startPage"), QString()));
}

void AppModel::waitForEngine()
{
    m_tweaks->queue().wait();
}

void AppModel::waitForBackground()
{
    m_mac->waitForBackground();
}

void AppModel::build()
{
    // The published fields have their first values already; the order below matters.
    m_page = startPage();
    m_alert = new AlertRequest(this);
    // Can be built before m_zor is set: AppCrashStore only keeps the reference now and looks up
    // zor() when a question is asked.
    m_crashes = new CrashModel(std::make_unique<AppCrashStore>(*this), this);
    m_account = new AccountModel(this);
    m_updates = new UpdateModel(this);
    m_controllers = new ControllerModel(this);
    m_menuBar = new MenuBarState(AppSettings::menuBar(), this);
    m_sampler = new SystemSampler(this);
    // Probes the profile.
    m_mac = std::make_unique<MacReadings>(m_services, m_sampler);
    // The first pair sets the type that the bare braces after it take, so only signals of the same
    // signature fit in this list; one with an argument, such as toastMade, needs its own connect.
    for (auto [theirs, ours] : {std::pair{&MacReadings::hardwareChanged, &AppModel::hardwareChanged},
                                {&MacReadings::healthChanged, &AppModel::healthChanged},
                                {&MacReadings::lowPowerModeChanged, &AppModel::lowPowerModeChanged}})
        connect(m_mac.get(), theirs, this, ours);
    connect(m_mac.get(), &MacReadings::toastMade, this, [this](const Toast &toast) { setToast(toast); });
    // The engine queue and the engine; a catalog that cannot be loaded leaves the
    // engine absent and keeps the reason.
    m_tweaks = std::make_unique<TweakStore>(profile(), m_services.after);
    for (auto [theirs, ours] : {std::pair{&TweakStore::itemsChanged, &AppModel::itemsChanged},
                                {&TweakStore::historyChanged, &AppModel::historyChanged},
                                {&TweakStore::driftedChanged, &AppModel::driftedChanged},
                                {&TweakStore::busyChanged, &AppModel::busyChanged},
                                {&TweakStore::bulkBusyChanged, &AppModel::bulkBusyChanged},
                                {&TweakStore::loadingChanged, &AppModel::loadingChanged},
                                {&TweakStore::confirmingChanged, &AppModel::confirmingChanged},
                                {&TweakStore::celebratingChanged, &AppModel::celebratingChanged}})
        connect(m_tweaks.get(), theirs, this, ours);
    connect(m_tweaks.get(), &TweakStore::toastMade, this, [this](const Toast &toast) { setToast(toast); });
    // A batch may have switched Low Power Mode.
    connect(m_tweaks.get(), &TweakStore::batchFinished, m_mac.get(), &MacReadings::readLowPowerMode);
    // Each page model finds a complete store.
    m_zor = new AskZorModel(std::make_unique<AppAskStore>(*this), this);
    m_reports = new ReportsModel(this);
    m_boost = new BoostModel(std::make_unique<AppPageHost>(*this), this);
    m_cleaner = new CleanerModel(std::make_unique<AppPageHost>(*this), this);
    m_startup = new StartupModel(std::make_unique<AppPageHost>(*this), this);
    m_network = new NetworkModel(std::make_unique<AppPageHost>(*this), this);
    m_windowsGames = new WindowsGamesModel(std::make_unique<AppPageHost>(*this), this);
    m_uninstall = new UninstallModel(std::make_unique<AppPageHost>(*this), this);
    m_liveMetrics = new LiveMetricsModel(std::make_unique<AppPageHost>(*this), this);

    // These signals, with thinkingChanged below, stand for the inputs of mascotMood. An input
    // added there needs its signal here, or the mood goes stale.
    for (auto change : {&AppModel::bulkBusyChanged, &AppModel::busyChanged, &AppModel::celebratingChanged,
                        &AppModel::loadingChanged, &AppModel::toastChanged, &AppModel::healthChanged,
                        &AppModel::itemsChanged})
        connect(this, change, this, &AppModel::moodInputsChanged);
    connect(m_zor, &AskZorModel::thinkingChanged, this, &AppModel::moodInputsChanged);
    // Assigned directly, so the starting mood is the baseline for later comparisons and raises no
    // mascotMoodChanged.
    m_mood = mascotMood();

    // Loading starts only after all the connections above, so that what it reports is passed on
    // and counted in the mood.
    refresh();
    // Set before the sampler starts, so that its first sample can use it; a profile without the
    // figure counts as 0.
    m_sampler->setEfficiencyCores(profile().efficiencyCores.value_or(0));
    m_sampler->start();
    m_mac->readLowPowerMode();
    reloadHardware();
}

void AppModel::setPage(const Page &page)
{
    // Setting the current page again emits nothing, which also stops a two-way binding from
    // looping. The new value is stored before the signal, since listeners read it back.
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
}

// The result tells whether the name is a page, not whether the page changed: true also for the
// page already showing. An unknown name leaves the page as it is.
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
    // Nothing is emitted here, because the tweak store's own historyChanged is passed on by the
    // connection made in build.
    m_tweaks->setHistory(entries);
}

QVariantList AppModel::historyList() const
{
    QVariantList list;
    for (const ChangeEntry &e : history())
        list << StoreValues::map(e);
    return list;
}

QVariantList AppModel::itemList() const
{
    return StoreValues::list(items());
}

QStringList AppModel::driftedIds() const
{
    QStringList ids;
    for (const TweakPtr &t : drifted())
        ids << t->id();
    return ids;
}

QStringList AppModel::busyIds() const
{
    const QSet<QString> busyNow = busy();
    QStringList ids(busyNow.cbegin(), busyNow.cend());
    // A QSet has no fixed order, so sorting gives the same ids the same list each time.
    ids.sort();
    return ids;
}

void AppModel::setToast(const std::optional<Toast> &toast)
{
    // Two empty values compare equal, so clearing a toast that is already gone emits nothing.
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
    // Only a variant holding exactly a Toast sets one; anything else, such as undefined from QML
    // or a plain text, clears the current toast.
    setToast(value.metaType() == QMetaType::fromType<Toast>() ? std::optional<Toast>(value.value<Toast>())
                                                              : std::nullopt);
}

QVariant AppModel::confirmingValue() const
{
    return confirming() ? QVariant::fromValue(*confirming()) : QVariant();
}

void AppModel::setConfirmingValue(const QVariant &value)
{
    // The same exact type match as for the toast: a value that is no TweakItem withdraws the
    // pending confirmation.
    setConfirming(value.metaType() == QMetaType::fromType<TweakItem>()
                      ? std::optional<TweakItem>(value.value<TweakItem>())
                      : std::nullopt);
}

QVariantMap AppModel::hardwareMap() const
{
    return StoreValues::map(hardware());
}

QVariant AppModel::healthValue() const
{
    return QVariant::fromValue(health());
}

QVariantMap AppModel::profileMap() const
{
    return StoreValues::map(profile());
}

void AppModel::setTheme(const QString &name)
{
    AppSettings::instance()->write(QStringLiteral("theme"), name);
    // Builds the palette from the stored setting on its first use, then overwrites it.
    Theme::apply(name);
    // Counts up on every call, even for the theme in use, so whatever is bound to the version
    // evaluates again. It follows apply, so listeners find the new palette.
    ++m_themeVersion;
    emit themeVersionChanged();
}

MascotMood AppModel::mascotMood() const
{
    MascotMood::Signals s;
    s.bulkBusy = bulkBusy();
    s.anyBusy = !busy().isEmpty();
    // The mood can be asked for before build has made the assistant's model, which then counts as
    // not thinking.
    s.assistantThinking = m_zor && m_zor->thinking();
    s.celebrating = celebrating();
    s.loading = loading();
    s.errorToast = m_toast && m_toast->isError;
    s.healthScore = health().score();
    // Passed as a function, so the pending list is built only if MascotMood::of gets as far as
    // asking for it.
    s.nothingRecommendedPending = [this] { return recommendedPending().isEmpty(); };
    return MascotMood::of(s);
}

void AppModel::moodInputsChanged()
{
    const MascotMood mood = mascotMood();
    // One action can raise several input signals in a row, say busy and then bulkBusy; each works
    // the mood out again, but only a different result is announced.
    if (mood == m_mood)
        return;
    m_mood = mood;
    emit mascotMoodChanged();
}

void AppModel::setSearch(const QString &text)
{
    if (text == m_filter.search)
        return;
    // Only the criterion is stored and items() stays whole; a list that shows filtered rows has to
    // follow this signal. The three setters below work the same way.
    m_filter.search = text;
    emit searchChanged();
}

void AppModel::setRiskFilter(const std::optional<Risk> &risk)
{
    if (risk == m_filter.risk)
        return;
    m_filter.risk = risk;
    emit riskFilterChanged();
}

void AppModel::setOnlyApplied(bool on)
{
    if (on == m_filter.onlyApplied)
        return;
    m_filter.onlyApplied = on;
    emit onlyAppliedChanged();
}

void AppModel::setOnlyRecommended(bool on)
{
    if (on == m_filter.onlyRecommended)
        return;
    m_filter.onlyRecommended = on;
    emit onlyRecommendedChanged();
}

// --- Tweak items as views hand them over and read them

QVariantList AppModel::recommendedList() const
{
    return StoreValues::list(recommended());
}

QVariantList AppModel::recommendedPendingList() const
{
    return StoreValues::list(recommendedPending());
}

QVariantList AppModel::appliedByZorvekList() const
{
    return StoreValues::list(appliedByZorvek());
}

// Accepts items and ids mixed, keeping their order and any duplicates. An item is used as handed
// over, an id gives the store's present item, and an unknown id is dropped: an item A, the id of B
// and an unknown id give A and B.
QList<TweakItem> AppModel::itemsFrom(const QVariantList &list) const
{
    QList<TweakItem> items;
    for (const QVariant &v : list) {
        if (v.metaType() == QMetaType::fromType<TweakItem>())
            items << v.value<TweakItem>();
        else if (const TweakItem *i = m_tweaks->item(v.toString()))
            items << *i;
    }
    return items;
}

void AppModel::toggle(const QVariant &item)
{
    // Resolving to a TweakItem first makes the call below reach the typed overload instead of this
    // one again; an unknown id does nothing.
    const QList<TweakItem> items = itemsFrom({item});
    if (!items.isEmpty())
        toggle(items.first());
}

void AppModel::perform(const QVariantList &items, bool apply)
{
    perform(itemsFrom(items), apply);
}

void AppModel::exportProfile()
{
    // Only asks the window for a place to save; the writing starts when exportProfileTo is called
    // with the chosen location. Importing is split the same way.
    emit profileSaveRequested(ProfileFile::suggestedName);
}

void AppModel::importProfile()
{
    emit profileOpenRequested();
}

void AppModel::exportProfileTo(const QUrl &location)
{
    // An empty location leaves everything as it is. Any other must be a file URL, since
    // toLocalFile gives an empty path for the rest.
    if (!location.isEmpty())
        m_tweaks->exportProfileTo(location.toLocalFile());
}

void AppModel::importProfileFrom(const QUrl &location)
{
    if (!location.isEmpty())
        m_tweaks->importProfileFrom(location.toLocalFile());
}
