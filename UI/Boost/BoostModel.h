#pragma once

#include "Boost/BoostOptions.h"
#include "Boost/BoostSession.h"
#include "Boost/GameEntry.h"
#include "Boost/SessionReport.h"
#include "Boost/SessionSample.h"
#include "Monitor/ProcessLoad.h"
#include "Monitor/SystemSnapshot.h"
#include "Platform/Workspace.h"
#include "System/ChangeEntry.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppModel;
class ApplicationWatcher;

// The state behind game boost: the games, the options and the automatic boosts
// kept in boost.json, and the running session, sampled every 2 s and reported on
// at its end. At start it undoes a session that a crash left behind. Lives on the
// main thread; the game scan and each sample's process listing run on a pool of
// its own and come back queued.
class BoostModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList games READ gameList NOTIFY gamesChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QVariant session READ sessionValue NOTIFY sessionChanged)
    Q_PROPERTY(QVariantMap options READ optionsMap NOTIFY optionsChanged)
    Q_PROPERTY(QStringList autoBoost READ autoBoost NOTIFY autoBoostChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(QString elapsed READ elapsed NOTIFY nowChanged)
    Q_PROPERTY(QVariantList reports READ reportList NOTIFY reportsChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the boost model.")

public:
    // The clock and the machine's processes as the model meets them; tests
    // replace the intervals and the busy-process reader.
    struct Services
    {
        int tickMs = 1000;        // the running session's ticker
        int launchDelayMs = 2000; // between a launch and its automatic boost
        int watchMs = 1000;       // how often launches and quits are looked for
        std::function<QList<Workspace::RunningApplication>()> runningApplications;
        std::function<QList<ProcessLoad>()> topProcesses; // runs on the pool

        static Services system();
    };

    // Samples a session needs before it ends with a report.
    static constexpr int kReportSamples = 30;

    // Holds the store without owning it.
    explicit BoostModel(AppModel *app, QObject *parent = nullptr);
    BoostModel(AppModel *app, Services services, QObject *parent = nullptr);
    // Waits for the scans and samples still running.
    ~BoostModel() override;

    AppModel *app() const { return m_app; }

    const QList<GameEntry> &games() const { return m_games; }
    QVariantList gameList() const;
    Q_SIGNAL void gamesChanged();

    bool scanning() const { return m_scanning; }
    Q_SIGNAL void scanningChanged();

    const std::optional<BoostSession::State> &session() const { return m_session; }
    QVariant sessionValue() const;
    Q_SIGNAL void sessionChanged();

    const BoostOptions &options() const { return m_options; }
    // Every change is saved.
    void setOptions(const BoostOptions &options);
    QVariantMap optionsMap() const;
    // One option by its field name ("keepAwake", ...).
    Q_INVOKABLE void setOption(const QString &name, bool on);
    Q_SIGNAL void optionsChanged();

    // Bundle paths of the games boosted when they launch, sorted.
    QStringList autoBoost() const;
    Q_SIGNAL void autoBoostChanged();

    const QList<GameEntry> &added() const { return m_added; }

    QDateTime now() const { return m_now; }
    Q_SIGNAL void nowChanged();
    // The running session's duration as "H:MM:SS"; empty with no session.
    QString elapsed() const;
    static QString elapsedText(qint64 seconds);

    const QList<SessionReport> &reports() const { return m_reports; }
    // The Reports page sets it after deleting one.
    void setReports(const QList<SessionReport> &reports);
    QVariantList reportList() const { return m_reportList; }
    Q_SIGNAL void reportsChanged();

    // The samples of the running session, oldest first.
    const QList<SessionSample> &samples() const { return m_samples; }

    // Scans in the background; a newer scan's result always wins.
    Q_INVOKABLE void rescan();
    // Asks the window for an open panel (applications only, from /Applications,
    // confirm button "Add game"); it answers with addGameAt.
    Q_INVOKABLE void addGame();
    Q_SIGNAL void gamePickRequested();
    // Adds the picked application as a game (a path or a file URL).
    Q_INVOKABLE void addGameAt(const QString &location);
    // Drops an added game and its automatic boost; a scanned game only loses the latter.
    void remove(const GameEntry &game);
    Q_INVOKABLE void remove(const QString &path);
    void toggleAuto(const GameEntry &game);
    Q_INVOKABLE void toggleAuto(const QString &path);
    // The first running application of the game's bundle.
    std::optional<Workspace::RunningApplication> isRunning(const GameEntry &game) const;
    Q_INVOKABLE bool isRunning(const QString &path) const;
    // Starts a session for the game, opening it first when it does not run.
    void boost(const GameEntry &game);
    Q_INVOKABLE void boost(const QString &path);
    // Ends the running session; nothing when none runs.
    Q_INVOKABLE void stop();

    // One tick of the running session's ticker.
    void second();

    // A session sample from the sampler's snapshot and the busiest processes:
    // the first that is not the game, this application or a Wine process.
    static SessionSample sample(const SystemSnapshot &snapshot, double t, const QString &gameName,
                                const QList<ProcessLoad> &top);

private:
    void load();
    void save();
    void recoverLeftOver();
    void start(const GameEntry &game, qint32 pid);
    void launched(const Workspace::RunningApplication &app);
    void terminated(const Workspace::RunningApplication &app);
    void record(const QString &kind, const QString &title, const QList<ChangeLine> &lines,
                const std::optional<QString> &error = std::nullopt);
    void toast(const QString &text, bool isError = false);
    const GameEntry *gameAt(const QString &path) const;
    void setScanning(bool on);
    void setNow(const QDateTime &now);
    static QVariantList values(const QList<SessionReport> &reports);

    AppModel *m_app;
    Services m_services;
    QString m_file;

    QList<GameEntry> m_games;
    bool m_scanning = false;
    std::optional<BoostSession::State> m_session;
    BoostOptions m_options;
    QSet<QString> m_autoBoost;
    QList<GameEntry> m_added;
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    QList<SessionReport> m_reports;
    QVariantList m_reportList; // the views' copy, made when the reports change

    ApplicationWatcher *m_watcher = nullptr;
    QTimer *m_ticker = nullptr;
    QList<SessionSample> m_samples;
    int m_tick = 0;
    quint64 m_scans = 0; // scans started; only the latest publishes
    // Last, so that its work ends while everything above still exists.
    QThreadPool m_pool;
};
