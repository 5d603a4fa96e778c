#pragma once

#include "BoostServices.h"

#include "Boost/BoostOptions.h"
#include "Boost/BoostSession.h"
#include "Boost/GameEntry.h"
#include "Boost/SessionSample.h"
#include "Monitor/ProcessLoad.h"
#include "Monitor/SystemSnapshot.h"
#include "Platform/Workspace.h"
#include "System/ChangeEntry.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <optional>

class PageHost;

// The running boost session: starting it for a game's process, its ticker,
// which samples the machine every 2 s, and its end, with a session report when
// it ran long enough; what each step records in the change history and tells
// the user. Lives on the main thread; each sample's process listing runs on a
// pool of its own and comes back queued.
class BoostRunner : public QObject
{
    Q_OBJECT

public:
    // Samples a session needs before it ends with a report.
    static constexpr int kReportSamples = 30;

    // Holds the store's host without owning it.
    BoostRunner(PageHost &host, BoostServices services, QObject *parent = nullptr);
    // Waits for the samples still being taken.
    ~BoostRunner() override;

    const std::optional<BoostSession::State> &session() const { return m_session; }
    Q_SIGNAL void sessionChanged();

    // The time of the last tick.
    QDateTime now() const { return m_now; }
    Q_SIGNAL void nowChanged();
    // The running session's duration as "H:MM:SS"; empty with no session.
    QString elapsed() const;
    static QString elapsedText(qint64 seconds);

    // The samples of the running session, oldest first.
    const QList<SessionSample> &samples() const { return m_samples; }

    // The first running application of the game's bundle.
    std::optional<Workspace::RunningApplication> isRunning(const GameEntry &game) const;
    // Starts a session for the game, opening it first when it does not run.
    void boost(const GameEntry &game, const BoostOptions &options);
    // Starts a session for the game's process, ending another one first; a
    // session that already covers the process stays as it is.
    void start(const GameEntry &game, qint32 pid, const BoostOptions &options);
    // Ends the running session; nothing when none runs.
    void stop();
    // Ends the session of a game whose application quit.
    void terminated(const Workspace::RunningApplication &app);

    // One tick of the running session's ticker.
    void second();

    // A session sample from the sampler's snapshot and the busiest processes:
    // the first that is not the game, this application or a Wine process.
    static SessionSample sample(const SystemSnapshot &snapshot, double t, const QString &gameName,
                                const QList<ProcessLoad> &top);

private:
    void record(const QString &kind, const QString &title, const QList<ChangeLine> &lines);
    void setNow(const QDateTime &now);

    PageHost &m_host;
    BoostServices m_services;

    std::optional<BoostSession::State> m_session;
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    QTimer *m_ticker = nullptr;
    QList<SessionSample> m_samples;
    int m_tick = 0;
    // Last, so that its work ends while everything above still exists.
    QThreadPool m_pool;
};
