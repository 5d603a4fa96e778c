#pragma once

#include "BoostRunner.h"
#include "BoostServices.h"
#include "PageHost.h"

#include "Boost/BoostOptions.h"
#include "Boost/BoostSession.h"
#include "Boost/GameEntry.h"
#include "Boost/SessionSample.h"
#include "Platform/Workspace.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ApplicationWatcher;

// The state behind game boost: the games, the options and the automatic boosts
// kept in boost.json, and the running session (its BoostRunner's). At start it undoes a session that a crash left behind. Lives
// on the main thread; the game scan runs on a pool of its own and comes back
// queued. Reaches the store through its PageHost.
class BoostModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList games READ gameList NOTIFY gamesChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QVariant session READ sessionValue NOTIFY sessionChanged)
    Q_PROPERTY(QVariantMap options READ optionsMap NOTIFY optionsChanged)
    // The options one by one, for the page's switches.
    Q_PROPERTY(bool throttleBackgroundApps READ throttleBackgroundApps NOTIFY optionsChanged)
    Q_PROPERTY(bool throttleSystemJobs READ throttleSystemJobs NOTIFY optionsChanged)
    Q_PROPERTY(bool throttleAllOtherApps READ throttleAllOtherApps NOTIFY optionsChanged)
    Q_PROPERTY(bool keepAwake READ keepAwake NOTIFY optionsChanged)
    Q_PROPERTY(QStringList autoBoost READ autoBoost NOTIFY autoBoostChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(QString elapsed READ elapsed NOTIFY nowChanged)
    Q_PROPERTY(QUrl pickFolder READ pickFolder CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the boost model.")

public:
    using Services = BoostServices;

    explicit BoostModel(std::unique_ptr<PageHost> host, QObject *parent = nullptr);
    BoostModel(std::unique_ptr<PageHost> host, Services services, QObject *parent = nullptr);
    // Waits for the scans still running.
    ~BoostModel() override;

    const QList<GameEntry> &games() const { return m_games; }
    QVariantList gameList() const;
    Q_SIGNAL void gamesChanged();

    bool scanning() const { return m_scanning; }
    Q_SIGNAL void scanningChanged();

    const std::optional<BoostSession::State> &session() const { return m_runner->session(); }
    QVariant sessionValue() const;
    Q_SIGNAL void sessionChanged();

    const BoostOptions &options() const { return m_options; }
    // Every change is saved.
    void setOptions(const BoostOptions &options);
    QVariantMap optionsMap() const;
    bool throttleBackgroundApps() const { return m_options.throttleBackgroundApps; }
    bool throttleSystemJobs() const { return m_options.throttleSystemJobs; }
    bool throttleAllOtherApps() const { return m_options.throttleAllOtherApps; }
    bool keepAwake() const { return m_options.keepAwake; }
    // One option by its field name ("keepAwake", ...).
    Q_INVOKABLE void setOption(const QString &name, bool on);
    Q_SIGNAL void optionsChanged();

    // Bundle paths of the games boosted when they launch, sorted.
    QStringList autoBoost() const;
    Q_SIGNAL void autoBoostChanged();

    const QList<GameEntry> &added() const { return m_added; }

    QDateTime now() const { return m_runner->now(); }
    Q_SIGNAL void nowChanged();
    // The running session's duration as "H:MM:SS"; empty with no session.
    QString elapsed() const { return m_runner->elapsed(); }

    // The samples of the running session, oldest first.
    const QList<SessionSample> &samples() const { return m_runner->samples(); }

    // Scans in the background; a newer scan's result always wins.
    Q_INVOKABLE void rescan();
    // Asks the window for an open panel (applications only, from /Applications,
    // confirm button "Add game"); it answers with addGameAt.
    Q_INVOKABLE void addGame();
    Q_SIGNAL void gamePickRequested();
    // Where the open panel starts: /Applications.
    static QUrl pickFolder();
    // Adds the picked application as a game (a path or a file URL); anything but
    // an application bundle changes nothing.
    Q_INVOKABLE void addGameAt(const QString &location);
    // Drops an added game and its automatic boost; a scanned game only loses the latter.
    void remove(const GameEntry &game);
    Q_INVOKABLE void remove(const QString &path);
    void toggleAuto(const GameEntry &game);
    Q_INVOKABLE void toggleAuto(const QString &path);
    // The first running application of the game's bundle.
    std::optional<Workspace::RunningApplication> isRunning(const GameEntry &game) const
    {
        return m_runner->isRunning(game);
    }
    Q_INVOKABLE bool isRunning(const QString &path) const;
    // An application was launched or quit: isRunning may answer otherwise now.
    Q_SIGNAL void runningChanged();
    // Starts a session for the game, opening it first when it does not run.
    void boost(const GameEntry &game) { m_runner->boost(game, m_options); }
    Q_INVOKABLE void boost(const QString &path);
    // Ends the running session; nothing when none runs.
    Q_INVOKABLE void stop() { m_runner->stop(); }

    // One tick of the running session's ticker.
    void second() { m_runner->second(); }

private:
    void load();
    void save();
    void recoverLeftOver();
    void launched(const Workspace::RunningApplication &app);
    const GameEntry *gameAt(const QString &path) const;
    void setScanning(bool on);

    std::unique_ptr<PageHost> m_host;
    Services m_services;
    QString m_file;

    QList<GameEntry> m_games;
    bool m_scanning = false;
    BoostOptions m_options;
    QSet<QString> m_autoBoost;
    QList<GameEntry> m_added;

    BoostRunner *m_runner = nullptr;
    ApplicationWatcher *m_watcher = nullptr;
    quint64 m_scans = 0; // scans started; only the latest publishes
    // Last, so that its work ends while everything above still exists.
    QThreadPool m_pool;
};
