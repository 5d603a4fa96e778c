/*
 * Keeps one boost session at a time: finds or opens a game's process, hands it to BoostSession and
 * samples the machine until the session ends. boost() settles on a pid, and start() opens the
 * session and runs the ticker that drives second(). On every second tick a pool thread builds a
 * sample, and a queued call appends it to m_samples on the object's own thread. stop() turns the
 * samples into a report and clears them.
 */
#include "BoostRunner.h"

#include "PageHost.h"

#include "Boost/SessionAnalysis.h"
#include "Boost/SessionStore.h"
#include "Monitor/SystemSampler.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

BoostRunner::BoostRunner(PageHost &host, BoostServices services, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_services(std::move(services))
{
    m_pool.setThreadPriority(QThread::LowPriority);
}

BoostRunner::~BoostRunner()
{
    m_pool.waitForDone();
}

std::optional<Workspace::RunningApplication> BoostRunner::isRunning(const GameEntry &game) const
{
    for (const Workspace::RunningApplication &a : m_services.runningApplications())
        if (a.bundlePath == game.path)
            return a;
    return std::nullopt;
}

void BoostRunner::boost(const GameEntry &game, const BoostOptions &options)
{
    if (const auto running = isRunning(game)) {
        start(game, qint32(running->pid), options);
        return;
    }
    QString error;
    const auto opened = Workspace::openApplication(game.path, &error);
    if (!opened) {
        m_host.toast(Toast::error(QStringLiteral("Could not open %1: %2")
                                      .arg(game.name, error.isEmpty() ? QStringLiteral("unknown error") : error)));
        return;
    }
    start(game, qint32(opened->pid), options);
}

void BoostRunner::start(const GameEntry &game, qint32 pid, const BoostOptions &options)
{
    if (m_session) {
        if (m_session->gamePid == pid)
            return;
        // Going through stop() gives the old session its own report, history entry and toast
        // before m_session is overwritten.
        stop();
    }
    const BoostSession::State state = BoostSession::start(game.name, game.path, pid, options);
    m_session = state;
    emit sessionChanged();

    QString slowed = QStringLiteral("none running");
    if (!state.throttled.isEmpty()) {
        QSet<QString> distinct;
        for (const BoostSession::Throttled &t : state.throttled)
            distinct.insert(t.name);
        QStringList names(distinct.begin(), distinct.end());
        std::sort(names.begin(), names.end());
        // The count is of processes, while the names are distinct, sorted and cut to six: entries
        // b, a and a read as "3: a, b".
        slowed = QStringLiteral("%1: %2").arg(state.throttled.size()).arg(names.mid(0, 6).join(QStringLiteral(", ")));
    }
    record(QStringLiteral("Boost started"), game.name,
           {{QStringLiteral("Background apps slowed"), QStringLiteral("normal"), slowed},
            {QStringLiteral("Keep awake"), QStringLiteral("off"),
             state.caffeinatePid ? QStringLiteral("on") : QStringLiteral("off")}});
    m_host.toast(Toast::plain(
        QStringLiteral("Boosting %1: %2 background apps slowed down.").arg(game.name).arg(state.throttled.size())));

    m_samples.clear();
    m_tick = 0;
    setNow(QDateTime::currentDateTimeUtc());
    if (!m_ticker) {
        m_ticker = new QTimer(this);
        connect(m_ticker, &QTimer::timeout, this, &BoostRunner::second);
    }
    m_ticker->start(m_services.tickMs);
}

void BoostRunner::stop()
{
    if (!m_session)
        return;
    // A copy, because the report, the history entry and the toast need the state after the reset.
    // The reset comes before the signals, so their listeners find no session.
    const BoostSession::State state = *m_session;
    BoostSession::end(state);
    m_session.reset();
    m_ticker->stop();
    emit sessionChanged();
    emit nowChanged(); // the elapsed text is empty again

    // A sample takes two ticks, so at the default 1000 ms tick 30 samples mean about a minute; a
    // shorter session leaves no report.
    if (m_samples.size() >= kReportSamples) {
        SessionStore::save(SessionAnalysis::analyze(state.game, state.started, m_samples));
        m_host.reportSaved();
    }
    m_samples.clear();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The length is in whole minutes, rounded down: 119 seconds are recorded as "1 min".
    record(QStringLiteral("Boost ended"), state.game,
           {{QStringLiteral("Background apps"), QStringLiteral("%1 slowed").arg(state.throttled.size()),
             QStringLiteral("back to normal")},
            {QStringLiteral("Session"), QLocale::system().toString(state.started.toLocalTime().time(), QLocale::ShortFormat),
             QStringLiteral("%1 min").arg(state.started.secsTo(now) / 60)}});
    m_host.toast(Toast::plain(QStringLiteral("Boost ended for %1. Everything is back to normal.").arg(state.game)));
}

void BoostRunner::terminated(const Workspace::RunningApplication &app)
{
    if (m_session && m_session->gamePid == app.pid)
        stop();
}

void BoostRunner::second()
{
    setNow(QDateTime::currentDateTimeUtc());
    // Ticks 2, 4, 6 and so on take a sample; the odd ones only move the clock.
    if (++m_tick % 2 == 1 || !m_session)
        return;
    const SystemSnapshot snapshot = m_host.sampler().snapshot();
    const double t = double(m_session->started.msecsTo(m_now)) / 1000.0;
    const QString gameName = BoostSession::ownName(m_session->gamePath);
    const qint32 pid = m_session->gamePid;
    const QDateTime started = m_session->started;
    const auto top = m_services.topProcesses;
    m_pool.start([this, snapshot, t, gameName, pid, started, top] {
        const SessionSample s = sample(snapshot, t, gameName, top());
        // Returns to this object's thread, where m_session and m_samples are used. The start time
        // is matched as well as the pid because the same process can be boosted again.
        QMetaObject::invokeMethod(
            this,
            [this, s, pid, started] {
                // A sample of a session that has ended is dropped.
                if (m_session && m_session->gamePid == pid && m_session->started == started)
                    m_samples.append(s);
            },
            Qt::QueuedConnection);
    });
}

SessionSample BoostRunner::sample(const SystemSnapshot &snapshot, double t, const QString &gameName,
                                  const QList<ProcessLoad> &top)
{
    SessionSample s;
    s.t = t;
    s.cpu = snapshot.cpuPercent;
    s.gpu = snapshot.gpuPercent;
    // A percentage, 8 of 16 GB giving 50; a total of zero gives 0 instead of a division by zero.
    s.memory = snapshot.memoryTotalGB > 0 ? snapshot.memoryUsedGB / snapshot.memoryTotalGB * 100 : 0;
    s.thermal = int(snapshot.thermal);
    s.cpuTemp = snapshot.sensors.cpuTemp;
    s.gpuTemp = snapshot.sensors.gpuTemp;
    for (const ProcessLoad &p : top) {
        // The first name that passes wins, so the list's order matters. The wine test matches any
        // part of a name and is case-sensitive. With every entry skipped, top and topCPU keep
        // their defaults.
        if (p.name == gameName || p.name == QLatin1String("Zorvek") || p.name.contains(QLatin1String("wine")))
            continue;
        s.top = p.name;
        s.topCPU = p.cpu;
        break;
    }
    return s;
}

void BoostRunner::record(const QString &kind, const QString &title, const QList<ChangeLine> &lines)
{
    ChangeEntry entry;
    entry.kind = kind;
    entry.title = title;
    entry.lines = lines;
    m_host.record(entry);
}

void BoostRunner::setNow(const QDateTime &now)
{
    m_now = now;
    emit nowChanged();
}

QString BoostRunner::elapsed() const
{
    if (!m_session)
        return QString();
    // start() announces the session before it moves the clock, so m_now can lie before the start;
    // the clamp shows that as zero.
    return elapsedText(std::max<qint64>(0, m_session->started.msecsTo(m_now) / 1000));
}

QString BoostRunner::elapsedText(qint64 seconds)
{
    // Hours are not padded: 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, so
    // "1:02:05".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
