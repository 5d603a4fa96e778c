/*
 * Keeps the list of games, the options and the automatic boosts, and hands the sessions themselves
 * to the runner. Options, automatic boosts and added games are written to the JSON file after each
 * change, while the scanned list is rebuilt in the background and published on the model's thread.
 * Application launches reported by the watcher can start a session by themselves, after a delay
 * and a second look at what runs. Views pass bundle paths, which are looked up in the scanned and
 * the added games.
 */
#include "BoostModel.h"

#include "BoostValues.h"

#include "Boost/GameLibrary.h"
#include "Platform/ApplicationWatcher.h"
#include "Platform/RegularFile.h"
#include "Platform/SystemRoot.h"
#include "System/AtomicFile.h"
#include "System/JsonRead.h"
#include "System/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>

BoostModel::BoostModel(std::unique_ptr<PageHost> host, QObject *parent)
    : BoostModel(std::move(host), Services::system(), parent)
{
}

BoostModel::BoostModel(std::unique_ptr<PageHost> host, Services services, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_services(std::move(services))
    , m_file(Paths::file(QStringLiteral("boost.json")))
{
    m_pool.setThreadPriority(QThread::LowPriority);
    m_runner = new BoostRunner(*m_host, m_services, this);
    connect(m_runner, &BoostRunner::sessionChanged, this, &BoostModel::sessionChanged);
    connect(m_runner, &BoostRunner::nowChanged, this, &BoostModel::nowChanged);
    // The order matters: the scan is given the added games that load() reads, and a leftover
    // session is undone before the watcher can start a new one.
    load();
    recoverLeftOver();
    rescan();
    m_watcher = new ApplicationWatcher(m_services.runningApplications, m_services.watchMs, this);
    // Slots run in the order they were connected, so the model and the runner have dealt with a
    // launch or quit before runningChanged makes views ask again.
    connect(m_watcher, &ApplicationWatcher::launched, this, &BoostModel::launched);
    connect(m_watcher, &ApplicationWatcher::terminated, m_runner, &BoostRunner::terminated);
    connect(m_watcher, &ApplicationWatcher::launched, this, &BoostModel::runningChanged);
    connect(m_watcher, &ApplicationWatcher::terminated, this, &BoostModel::runningChanged);
    m_watcher->start();
}

BoostModel::~BoostModel()
{
    // A running scan still uses this object to post its result, so it has to finish first. Results
    // already queued are dropped by Qt along with the object.
    m_pool.waitForDone();
}

// --- boost.json: {"options": {...}, "autoBoost": [paths], "added": [games]}

void BoostModel::load()
{
    const RegularFile::Contents file = RegularFile::read(m_file, Paths::kStoreLimit);
    if (!file)
        return;
    const QJsonObject o = QJsonDocument::fromJson(file.bytes).object();
    const auto options = BoostOptions::fromJson(o.value(QStringLiteral("options")));
    const auto paths = JsonRead::textList(o, QStringLiteral("autoBoost"));
    const auto added = JsonRead::array(o, QStringLiteral("added"));
    if (!options || !paths || !added)
        return;
    const QSet<QString> autoBoost(paths->begin(), paths->end());
    QList<GameEntry> games;
    for (const QJsonValue &g : *added) {
        const auto entry = GameEntry::fromJson(g);
        if (!entry)
            return;
        games.append(*entry);
    }
    // Reached only once every part has parsed: one bad game entry leaves all three members as they
    // were instead of half loaded.
    m_options = *options;
    m_autoBoost = autoBoost;
    m_added = games;
}

void BoostModel::save()
{
    // autoBoost() is sorted, so the same set gives the same file whatever the order of the hash.
    QJsonArray paths, added;
    for (const QString &p : autoBoost())
        paths.append(p);
    for (const GameEntry &g : m_added)
        added.append(g.toJson());
    const QJsonObject o{{QStringLiteral("options"), m_options.toJson()},
                        {QStringLiteral("autoBoost"), paths},
                        {QStringLiteral("added"), added}};
    AtomicFile::write(m_file, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void BoostModel::recoverLeftOver()
{
    // A session of another running copy (the window while `--ask` or `--snapshot`
    // starts) is that copy's to end.
    const std::optional<BoostSession::Recovery> r = BoostSession::recover();
    if (!r)
        return;
    // What could not be read was not undone: the history entry and a toast say so.
    std::optional<QString> problem;
    if (!r->unreadable.isEmpty()) {
        const QString file = QFileInfo(BoostSession::stateFile()).fileName();
        problem = QStringLiteral("%1 could not be read in full (%2), so what it names there was left as it is.")
                      .arg(file, r->unreadable.join(QStringLiteral(", ")));
        *problem += r->setAside.isEmpty()
                        ? QStringLiteral(" It was left in place.")
                        : QStringLiteral(" It was set aside as %1.").arg(QFileInfo(r->setAside).fileName());
    }
    ChangeEntry entry;
    entry.kind = QStringLiteral("Boost ended");
    // A state without a game name still gets a readable title in the history.
    entry.title = r->state.game.isEmpty() ? QStringLiteral("Game boost") : r->state.game;
    entry.error = problem;
    entry.lines = {{QStringLiteral("Left over from last run"),
                    QStringLiteral("%1 apps slowed").arg(r->state.throttled.size()), QStringLiteral("put back")}};
    m_host->record(entry);
    if (problem)
        m_host->toast(Toast::error(QStringLiteral("The boost left over from last run was only partly undone: ") + *problem));
}

// --- Games

void BoostModel::setScanning(bool on)
{
    if (on == m_scanning)
        return;
    m_scanning = on;
    emit scanningChanged();
}

void BoostModel::rescan()
{
    setScanning(true);
    // With scans 1 and 2 started, the result of 1 finds m_scans at 2 and is dropped, and scanning
    // stays true until 2 arrives. The counter is touched only on the model's thread, so it needs
    // no lock.
    const quint64 ticket = ++m_scans;
    // A copy for the worker, since m_added may change on the model's thread during the scan.
    const QList<GameEntry> added = m_added;
    m_pool.start([this, ticket, added] {
        const QList<GameEntry> games = GameLibrary::scan(added);
        QMetaObject::invokeMethod(
            this,
            [this, ticket, games] {
                if (ticket != m_scans)
                    return; // a newer scan is on its way
                // An unchanged list sends no signal, so views don't rebuild after a scan that
                // found nothing new.
                if (games != m_games) {
                    m_games = games;
                    emit gamesChanged();
                }
                setScanning(false);
            },
            Qt::QueuedConnection);
    });
}

void BoostModel::addGame()
{
    emit gamePickRequested();
}

QUrl BoostModel::pickFolder()
{
    return QUrl::fromLocalFile(SystemRoot::path(QStringLiteral("/Applications")));
}

void BoostModel::addGameAt(const QString &location)
{
    const QUrl url(location);
    // A plain path has no file scheme and is taken as it stands. Cleaning also drops a trailing
    // slash, which would leave fileName() empty below.
    const QString path = QDir::cleanPath(url.isLocalFile() ? url.toLocalFile() : location);
    const QFileInfo bundle(path);
    // The suffix is four characters long, so a folder called just ".app" is refused too.
    if (path.isEmpty() || !bundle.isDir() || !bundle.fileName().endsWith(QLatin1String(".app"), Qt::CaseInsensitive)
        || bundle.fileName().size() <= 4)
        return;
    const GameEntry entry = GameLibrary::entry(path);
    // Adding the same bundle again replaces its entry, so a path occurs once at most.
    m_added.removeIf([&](const GameEntry &g) { return g.path == entry.path; });
    m_added.append(entry);
    save();
    rescan();
}

void BoostModel::remove(const GameEntry &game)
{
    m_added.removeIf([&](const GameEntry &g) { return g.path == game.path; });
    if (m_autoBoost.remove(game.path))
        emit autoBoostChanged();
    save();
    rescan();
}

void BoostModel::remove(const QString &path)
{
    // The copy is needed: gameAt() points into one of the lists, and removing the entry from
    // m_added would destroy the path while it is still being used.
    if (const GameEntry *g = gameAt(path))
        remove(GameEntry(*g));
}

void BoostModel::toggleAuto(const GameEntry &game)
{
    // QSet::remove tells whether the path was there, so one lookup both switches it off and shows
    // when to switch it on.
    if (!m_autoBoost.remove(game.path))
        m_autoBoost.insert(game.path);
    emit autoBoostChanged();
    save();
}

void BoostModel::toggleAuto(const QString &path)
{
    if (const GameEntry *g = gameAt(path))
        toggleAuto(GameEntry(*g));
}

QStringList BoostModel::autoBoost() const
{
    QStringList paths(m_autoBoost.begin(), m_autoBoost.end());
    paths.sort();
    return paths;
}

bool BoostModel::isRunning(const QString &path) const
{
    const GameEntry *g = gameAt(path);
    return g && isRunning(*g).has_value();
}

void BoostModel::boost(const QString &path)
{
    if (const GameEntry *g = gameAt(path))
        boost(GameEntry(*g));
}

void BoostModel::launched(const Workspace::RunningApplication &app)
{
    // A running session is never replaced by an automatic one.
    if (session() || app.bundlePath.isEmpty() || !m_autoBoost.contains(app.bundlePath))
        return;
    const auto found = std::find_if(m_games.cbegin(), m_games.cend(),
                                    [&](const GameEntry &g) { return g.path == app.bundlePath; });
    // Until a scan has listed the game, its launch starts nothing, even when its path is marked
    // for automatic boost.
    if (found == m_games.cend())
        return;
    const GameEntry game = *found;
    // The application may quit during the delay and its pid may pass to another, so both pid and
    // bundle must still match. The options are read when the timer fires, so a change made
    // meanwhile counts. With this as context, the timer does nothing once the model is gone.
    QTimer::singleShot(m_services.launchDelayMs, this, [this, game, app] {
        const QList<Workspace::RunningApplication> now = m_services.runningApplications();
        const bool quit = std::none_of(now.begin(), now.end(), [&](const Workspace::RunningApplication &a) {
            return a.pid == app.pid && a.bundlePath == app.bundlePath;
        });
        if (!quit)
            m_runner->start(game, qint32(app.pid), m_options);
    });
}

const GameEntry *BoostModel::gameAt(const QString &path) const
{
    // The scanned entry wins over the added one; m_added covers a game whose scan has not come
    // back yet. The pointer holds only until either list changes.
    for (const QList<GameEntry> *list : {&m_games, &m_added})
        for (const GameEntry &g : *list)
            if (g.path == path)
                return &g;
    return nullptr;
}

// --- Options

void BoostModel::setOptions(const BoostOptions &options)
{
    if (options == m_options)
        return;
    m_options = options;
    emit optionsChanged();
    save();
}

QVariantMap BoostModel::optionsMap() const
{
    return m_options.toJson().toVariantMap();
}

void BoostModel::setOption(const QString &name, bool on)
{
    // Going through JSON lets the field name select the option, and an unknown name changes
    // nothing. setOptions() then skips the signal and the save if the value was already set.
    QJsonObject o = m_options.toJson();
    if (!o.contains(name))
        return;
    o.insert(name, on);
    setOptions(*BoostOptions::fromJson(o));
}

// --- Views' values

QVariantList BoostModel::gameList() const
{
    return BoostValues::list(m_games);
}

QVariant BoostModel::sessionValue() const
{
    // Without a session the variant is invalid, which QML sees as undefined.
    return session() ? QVariant(BoostValues::map(*session())) : QVariant();
}
