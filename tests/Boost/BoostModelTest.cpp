/*
 * Runs boost models through whole sessions on a simulated Mac with real child processes, then
 * checks the session, state file, process priorities, change history, toasts and reports. Bundles
 * are made before the model, because the model helper returns only once its scan has ended.
 * Samples come from ticks turned by hand, so their number is exact, while launches are watched on
 * short real timers. Recovery is tested from both sides: with a state file in place before the
 * store is first asked for, and with a separate process killed in mid-session.
 */
#include "AppPageHost.h"
#include "BoostModel.h"
#include "ReportsModel.h"

#include "Boost/BoostSession.h"
#include "Boost/SessionStore.h"
#include "Platform/ProcessPriority.h"
#include "System/Paths.h"
#include "System/ChangeHistory.h"

#include "StoreWorld.h"
#include "TestProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

using Workspace::RunningApplication;

// The store on a simulated Mac whose process listing shows only this test's
// processes, and boost models with a ticker the test turns by hand.
class BoostModelTest : public ::testing::Test
{
protected:
    // Keeps the host machine's own programs out of the listing, so a count such as "2 background
    // apps" depends only on what the test started.
    BoostModelTest() { world.mac.setState(QStringLiteral("ps"), {{"onlyThisMac", true}}); }
    ~BoostModelTest() override
    {
        // These games were opened by a model or by the host process, so m_processes does not hold
        // them and nothing else here ends them.
        for (qint64 pid : m_opened)
            ::kill(pid_t(pid), SIGKILL);
    }

    // Real services except for the timings and the list of busy processes. Tests that need more
    // control change the returned copy before passing it to model().
    BoostModel::Services services()
    {
        BoostModel::Services s = BoostModel::Services::system();
        // An hour between ticks means the timer does not fire during a test; samples come only
        // from tick().
        s.tickMs = 3600 * 1000;
        // The waits in the automatic boost test are measured against this: 60 ms is too short for
        // a boost to fall due, 400 ms is long enough.
        s.launchDelayMs = 200;
        s.watchMs = 20;
        // Reads `top` at the time of the call, so a test may fill it before or after making the
        // model.
        s.topProcesses = [this] { return top; };
        return s;
    }
    // The model shares world.store(), which is why its history entries, toasts and reports can be
    // read there. A bundle that the scan should find must exist before this call.
    std::unique_ptr<BoostModel> model(BoostModel::Services s)
    {
        auto m = std::make_unique<BoostModel>(std::make_unique<AppPageHost>(world.store()), std::move(s));
        EXPECT_TRUE(StoreWorld::waitFor([&] { return !m->scanning(); }));
        return m;
    }
    std::unique_ptr<BoostModel> model() { return model(services()); }

    // A game bundle in /Applications that the scan finds.
    QString game(const QString &name)
    {
        const QString bundle = world.mac.path(QStringLiteral("/Applications/")) + name + QStringLiteral(".app");
        TestProcess::makeBundle(bundle, {{"LSApplicationCategoryType", "public.app-category.games"}});
        return bundle;
    }
    // Runs a copy of the test program under the wanted file name, so the listing shows it as that
    // app. The reference stays good when more processes are added, since the vector holds
    // pointers.
    TestProcess &process(const QString &name)
    {
        const QString exe = world.mac.tempDir() + QStringLiteral("/procs/") + name;
        TestProcess::copyProgram(exe);
        m_processes.push_back(std::make_unique<TestProcess>(exe));
        return *m_processes.back();
    }
    // Starts the game outside the model, so that boost() finds it running and takes its process id
    // instead of opening it. The executable bears the bundle's name: "First.app" runs
    // Contents/MacOS/First.
    TestProcess &run(const QString &bundle)
    {
        m_processes.push_back(std::make_unique<TestProcess>(
            bundle + QStringLiteral("/Contents/MacOS/") + QFileInfo(bundle).completeBaseName()));
        return *m_processes.back();
    }
    // Turns the ticker `n` times and waits for the samples they take.
    static void tick(BoostModel &m, int n)
    {
        // Every second tick takes a sample: 60 ticks add 30, 58 add 29. Keep `n` even, because an
        // odd count would leave the next call starting halfway to a sample. Samples arrive
        // asynchronously, hence the wait below.
        const qsizetype before = m.samples().size();
        for (int i = 0; i < n; ++i)
            m.second();
        EXPECT_TRUE(StoreWorld::waitFor([&] { return m.samples().size() == before + n / 2; }));
    }
    QString toast() const { return world.toastText(); }
    // History is newest first, so this is the entry written last. There must be at least one.
    const ChangeEntry &latest() { return world.store().history().first(); }

    // Declared first and so destroyed last: the processes, whose executables lie in its folders,
    // go before it.
    StoreWorld world;
    QList<ProcessLoad> top;
    QList<qint64> m_opened; // games the model opened, ended with the test
    std::vector<std::unique_ptr<TestProcess>> m_processes;
};

TEST_F(BoostModelTest, BoostingAGameSlowsTheBackgroundAppsAndEndsWithAReport)
{
    // Entering the background band needs no privilege but leaving it does, so the checks for
    // "normal" after stop() could not pass for an ordinary user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "Linux lets only a privileged user take a process out of the idle class";
    const QString bundle = game(QStringLiteral("Test Game"));
    TestProcess &slack = process(QStringLiteral("Slack"));
    TestProcess &firefox = process(QStringLiteral("Firefox"));
    TestProcess &discord = process(QStringLiteral("Discord"));
    // The game is the busiest at 95 but is left out of its own samples, so Slack at 55 becomes the
    // top process in each one. That is above the 40 % spike limit and leads to the spike-Slack
    // finding below.
    top = {{"Test Game", 95}, {"Slack", 55}};
    auto m = model();

    m->boost(bundle);
    ASSERT_TRUE(m->session());
    // Noted at once, so that the game is ended even if a later assertion stops the test.
    m_opened << m->session()->gamePid;
    // The process id must belong to the bundle's own executable, not to some launcher in between.
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(m->session()->gamePid)),
              bundle + QStringLiteral("/Contents/MacOS/Test Game"));
    EXPECT_TRUE(QFile::exists(BoostSession::stateFile()));
    EXPECT_EQ(TestProcess::band(slack.pid()), "background");
    EXPECT_EQ(TestProcess::band(firefox.pid()), "background");
    // Discord runs too but is not among the apps that boost slows by default, which is why the
    // toast counts 2 and not 3.
    EXPECT_EQ(TestProcess::band(discord.pid()), "normal");
    // Seconds since the start, whatever the machine's load made of them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0:00:[0-5]\\d$")).match(m->elapsed()).hasMatch())
        << m->elapsed().toStdString();
    EXPECT_EQ(toast(), QStringLiteral("Boosting Test Game: 2 background apps slowed down."));
    EXPECT_EQ(latest().kind, QStringLiteral("Boost started"));
    // The names are listed alphabetically, although Slack was started first.
    EXPECT_EQ(latest().lines, (QList<ChangeLine>{{"Background apps slowed", "normal", "2: Firefox, Slack"},
                                                 {"Keep awake", "off", "on"}}));

    // Sixty ticks give 30 samples, just enough for a report.
    tick(*m, 60);
    const QList<SessionSample> samples = m->samples();
    EXPECT_EQ(samples.value(0).top, QStringLiteral("Slack"));
    m->stop();
    EXPECT_FALSE(m->session());
    EXPECT_EQ(m->elapsed(), QString());
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    EXPECT_EQ(TestProcess::band(slack.pid()), "normal");
    EXPECT_EQ(TestProcess::band(firefox.pid()), "normal");

    // The Session reports page lists it.
    ASSERT_EQ(world.store().reports()->all().size(), 1);
    const SessionReport &report = world.store().reports()->all()[0];
    EXPECT_EQ(report.game, QStringLiteral("Test Game"));
    EXPECT_EQ(report.samples, samples);
    ASSERT_FALSE(report.findings.isEmpty());
    // Looks only at the last finding, so others drawn from the simulated Mac's readings may come
    // before it.
    EXPECT_EQ(report.findings.last().key, QStringLiteral("spike-Slack"));
    EXPECT_TRUE(QFile::exists(SessionStore::folder() + QLatin1Char('/') + report.id + QStringLiteral(".json")));
    EXPECT_EQ(latest().kind, QStringLiteral("Boost ended"));
    EXPECT_EQ(latest().lines[0], (ChangeLine{"Background apps", "2 slowed", "back to normal"}));
    // Thirty samples at 2 s would make a minute, yet this reads 0 min: the length does not come
    // from the ticks.
    EXPECT_EQ(latest().lines[1].after, QStringLiteral("0 min"));
    EXPECT_EQ(toast(), QStringLiteral("Boost ended for Test Game. Everything is back to normal."));
}

// Two sessions of one model on either side of the limit: 58 ticks give 29 samples and no report,
// 60 give 30 and one report. The page and the disk must agree each time.
TEST_F(BoostModelTest, ASessionNeedsThirtySamplesForAReport)
{
    const QString bundle = game(QStringLiteral("Quick"));
    // Running beforehand, the game keeps one process id through both sessions.
    const qint64 pid = run(bundle).pid();
    auto m = model();
    for (const auto &[ticks, reports] : QList<std::pair<int, int>>{{58, 0}, {60, 1}}) {
        m->boost(bundle);
        ASSERT_TRUE(m->session());
        EXPECT_EQ(m->session()->gamePid, pid);
        tick(*m, ticks);
        m->stop();
        EXPECT_EQ(world.store().reports()->all().size(), reports) << ticks << " ticks";
        EXPECT_EQ(SessionStore::all().size(), reports);
    }
}

TEST_F(BoostModelTest, BoostingTheSameGameTwiceChangesNothingAndAnotherGameEndsTheFirst)
{
    const QString first = game(QStringLiteral("First"));
    const QString second = game(QStringLiteral("Second"));
    TestProcess &one = run(first);
    TestProcess &two = run(second);
    auto m = model();
    m->boost(first);
    // A copy, to be compared with the session after the second boost. The history size is taken
    // too, since a repeated boost must not log anything.
    const auto session = m->session();
    ASSERT_TRUE(session);
    const int entries = world.store().history().size();
    m->boost(first);
    EXPECT_EQ(m->session(), session);
    EXPECT_EQ(world.store().history().size(), entries);

    m->boost(second);
    ASSERT_TRUE(m->session());
    EXPECT_EQ(m->session()->gamePid, two.pid());
    // Switching games logs the end of First and then the start of Second; newest first, the start
    // is at index 0.
    const QList<ChangeEntry> history = world.store().history();
    EXPECT_EQ(history[0].kind, QStringLiteral("Boost started"));
    EXPECT_EQ(history[0].title, QStringLiteral("Second"));
    EXPECT_EQ(history[1].kind, QStringLiteral("Boost ended"));
    EXPECT_EQ(history[1].title, QStringLiteral("First"));
    m->stop();
    (void)one;
}

TEST_F(BoostModelTest, AGameThatCannotBeOpenedShowsAnErrorAndStartsNothing)
{
    const QString bundle = world.mac.path(QStringLiteral("/Applications/Broken.app"));
    // The bundle has neither an Info.plist nor an executable, so there is nothing to open.
    QDir().mkpath(bundle + QStringLiteral("/Contents"));
    auto m = model();
    // Passed as an entry, so the test does not depend on the scan listing such a bundle.
    m->boost(GameEntry{"Broken", bundle, std::nullopt, "Added"});
    EXPECT_FALSE(m->session());
    ASSERT_TRUE(world.store().toast());
    EXPECT_TRUE(world.store().toast()->isError);
    EXPECT_TRUE(toast().startsWith(QStringLiteral("Could not open Broken: "))) << toast().toStdString();
}

TEST_F(BoostModelTest, ALaunchedGameWithAutomaticBoostIsBoostedAndItsQuitEndsTheSession)
{
    const QString bundle = game(QStringLiteral("Auto"));
    const QString other = game(QStringLiteral("Other"));
    // Declared before the model, which reads it by reference through the service and so must be
    // destroyed first.
    QList<RunningApplication> running;
    BoostModel::Services s = services();
    s.runningApplications = [&] { return running; };
    auto m = model(s);
    // The process ids 4001 to 4003 are made up. With all options off, a session on them has no
    // priorities to change.
    m->setOptions({false, false, false, false});
    m->toggleAuto(GameEntry{"Auto", bundle, std::nullopt, "Mac game"});

    // Quits before its boost is due: nothing.
    running = {{4001, bundle, "", true}};
    // Three watch intervals of 20 ms, enough to notice the launch but well short of the 200 ms
    // delay. The 400 ms after the quit go past the moment when the boost would have been due.
    QTest::qWait(60);
    running = {};
    QTest::qWait(400);
    EXPECT_FALSE(m->session());

    running = {{4002, bundle, "", true}};
    ASSERT_TRUE(StoreWorld::waitFor([&] { return m->session().has_value(); }));
    EXPECT_EQ(m->session()->gamePid, 4002);

    // Another game's launch never replaces a running session.
    m->toggleAuto(GameEntry{"Other", other, std::nullopt, "Mac game"});
    running << RunningApplication{4003, other, "", true};
    // Long enough for Other's automatic boost to have come due, had the running session not held
    // it back.
    QTest::qWait(400);
    EXPECT_EQ(m->session()->gamePid, 4002);

    // Auto disappears while Other stays, so the session ends because its own game quit and not
    // because the list is empty.
    running = {{4003, other, "", true}};
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !m->session(); }));
    EXPECT_EQ(toast(), QStringLiteral("Boost ended for Auto. Everything is back to normal."));
}

TEST_F(BoostModelTest, SettingsAddedGamesAndAutomaticBoostsSurviveARestart)
{
    const QString scanned = game(QStringLiteral("Scanned"));
    // Lies outside /Applications, so the model knows it only through being added. That difference
    // decides what remove() leaves behind at the end.
    const QString picked = world.mac.tempDir() + QStringLiteral("/Elsewhere/Picked.app");
    // CFBundleName wins: the entry is called "Picked Up", not "Shown" and not "Picked" after the
    // file.
    TestProcess::makeBundle(picked, {{"CFBundleName", "Picked Up"}, {"CFBundleDisplayName", "Shown"}});
    {
        auto m = model();
        m->setOption(QStringLiteral("throttleAllOtherApps"), true);
        m->setOption(QStringLiteral("keepAwake"), false);
        // The same bundle as a file URL and then as a plain path must give a single entry, so both
        // forms are brought to one path before comparing.
        m->addGameAt(QUrl::fromLocalFile(picked).toString());
        m->addGameAt(picked);
        m->toggleAuto(picked);
        m->toggleAuto(scanned);
        ASSERT_TRUE(StoreWorld::waitFor([&] { return !m->scanning(); }));
        EXPECT_EQ(m->added(), (QList<GameEntry>{{"Picked Up", picked, std::nullopt, "Added"}}));
    }
    // The second restart reads what the first one left, so a load that altered the settings would
    // show here.
    for (int restart = 0; restart < 2; ++restart) {
        auto m = model();
        EXPECT_EQ(m->options(), (BoostOptions{true, true, true, false}));
        EXPECT_EQ(m->autoBoost(), (QStringList{picked, scanned}));
        EXPECT_EQ(m->added().size(), 1);
    }
    auto m = model();
    // Removing a scanned game only drops its automatic boost, as the scan finds the bundle again.
    // An added game leaves the list altogether.
    m->remove(scanned);
    m->remove(picked);
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !m->scanning(); }));
    EXPECT_TRUE(m->autoBoost().isEmpty());
    EXPECT_TRUE(m->added().isEmpty());
    QStringList paths;
    for (const GameEntry &g : m->games())
        paths << g.path;
    EXPECT_TRUE(paths.contains(scanned));
    EXPECT_FALSE(paths.contains(picked));
}

TEST_F(BoostModelTest, AnUnreadableSettingsFileLeavesTheDefaultsAndTheFile)
{
    // Valid JSON, but with only one of the options. The file is refused as a whole: even the
    // readable false is not applied.
    const QByteArray broken = R"({"options":{"throttleBackgroundApps":false},"autoBoost":[],"added":[]})";
    QFile f(Paths::file(QStringLiteral("boost.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(broken);
    f.close();
    auto m = model();
    EXPECT_EQ(m->options(), BoostOptions());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Starting a model must not write the defaults over a file it could not read.
    EXPECT_EQ(f.readAll(), broken);
}

TEST_F(BoostModelTest, ASessionLeftByACrashIsUndoneWhenTheStoreStarts)
{
    TestProcess &slack = process(QStringLiteral("Slack"));
    // Puts Slack where a running session would have put it. This works without privilege; only the
    // way back needs root, which the later check allows for.
    ASSERT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, slack.pid(), ProcessPriority::PrioDarwinBackground), 0);
    QProcess caffeinate;
    caffeinate.start(world.mac.path(QStringLiteral("/usr/bin/caffeinate")), {QStringLiteral("-dims")});
    ASSERT_TRUE(caffeinate.waitForStarted());
    // waitForStarted() only tells that the process exists. The recorded run shows that the
    // simulated caffeinate has really begun.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !world.mac.runsOf(QStringLiteral("caffeinate")).isEmpty(); }));
    const BoostSession::State left{"Old Game", "/Applications/Old Game.app", 1, QDateTime::currentDateTimeUtc(),
                                   {{slack.pid(), "Slack"}}, qint32(caffeinate.processId()), std::nullopt};
    QFile state(BoostSession::stateFile());
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(QJsonDocument(left.toJson()).toJson());
    state.close();

    // The first call builds the store, and recovery is part of that, so the state file has to be
    // complete and closed by now.
    AppModel &store = world.store();
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    EXPECT_TRUE(StoreWorld::waitFor([&] { return caffeinate.state() == QProcess::NotRunning; }));
    if (::geteuid() == 0) {
        EXPECT_EQ(TestProcess::band(slack.pid()), "normal");
    }
    ASSERT_FALSE(store.history().isEmpty());
    EXPECT_EQ(store.history()[0].kind, QStringLiteral("Boost ended"));
    EXPECT_EQ(store.history()[0].title, QStringLiteral("Old Game"));
    EXPECT_EQ(store.history()[0].lines, (QList<ChangeLine>{{"Left over from last run", "1 apps slowed", "put back"}}));
    // A full undo is only logged. The next test shows that a partial one also raises an error
    // toast.
    EXPECT_FALSE(store.toast());
}

TEST_F(BoostModelTest, AStateFileWithOneMalformedFieldIsUndoneAsFarAsItCanBeAndSetAside)
{
    TestProcess &slack = process(QStringLiteral("Slack"));
    ASSERT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, slack.pid(), ProcessPriority::PrioDarwinBackground), 0);
    QFile state(BoostSession::stateFile());
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    // The text parses as JSON; `started` is the field that the reader refuses. The throttled list
    // is still readable, so Slack can be put back.
    state.write(QStringLiteral(R"({"game":"G","gamePath":"/G.app","gamePid":1,"started":"2026-01-31T18:04:09Z",)"
                               R"("throttled":[{"pid":%1,"name":"Slack"}]})")
                    .arg(slack.pid())
                    .toUtf8());
    state.close();
    AppModel &store = world.store();
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    // The suffix of the new name varies, so the file is found by pattern and its name goes into
    // the expected message.
    const QStringList aside = QDir(world.mac.dataDir()).entryList({"boost-session.json.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    if (::geteuid() == 0) {
        EXPECT_EQ(TestProcess::band(slack.pid()), "normal");
    }
    ASSERT_FALSE(store.history().isEmpty());
    const ChangeEntry &entry = store.history()[0];
    EXPECT_EQ(entry.kind, QStringLiteral("Boost ended"));
    EXPECT_EQ(entry.title, QStringLiteral("G"));
    EXPECT_EQ(entry.lines, (QList<ChangeLine>{{"Left over from last run", "1 apps slowed", "put back"}}));
    const QString problem = "boost-session.json could not be read in full (\"started\"), so what it names there was "
                            "left as it is. It was set aside as " + aside[0] + ".";
    EXPECT_EQ(entry.error, problem);
    ASSERT_TRUE(store.toast());
    EXPECT_TRUE(store.toast()->isError);
    EXPECT_EQ(store.toast()->text, "The boost left over from last run was only partly undone: " + problem);
}

TEST_F(BoostModelTest, KilledMidSessionTheNextStartRestoresEverything)
{
    const QString bundle = game(QStringLiteral("Crash Game"));
    TestProcess &slack = process(QStringLiteral("Slack"));
    QProcess host;
    host.start(QStringLiteral(ZORVEK_BOOST_HOST), {QStringLiteral("model"), bundle});
    ASSERT_TRUE(host.waitForStarted());
    // The host prints the process id only after boost() has returned with a session, so once this
    // line arrives the state file can be read.
    ASSERT_TRUE(host.waitForReadyRead(20000));
    const qint32 gamePid = host.readLine().trimmed().toInt();
    ASSERT_GT(gamePid, 0);
    // The game outlives the killed host and has to be ended by the fixture.
    m_opened << gamePid;
    const auto state = BoostSession::savedState();
    ASSERT_TRUE(state);
    ASSERT_TRUE(state->caffeinatePid);
    EXPECT_EQ(TestProcess::band(slack.pid()), "background");
    ASSERT_TRUE(state->owner);
    // The recorded owner lets another copy tell a session that is still in use from one left
    // behind.
    EXPECT_EQ(state->owner->pid, qint32(host.processId()));

    // A second copy of the program (`--ask`, `--snapshot`) starting meanwhile
    // leaves the running copy's session alone.
    QProcess second;
    second.start(QStringLiteral(ZORVEK_BOOST_HOST), {QStringLiteral("recover")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(BoostSession::savedState(), state);
    EXPECT_EQ(TestProcess::band(slack.pid()), "background");
    EXPECT_TRUE(TestProcess::alive(*state->caffeinatePid));

    ::kill(pid_t(host.processId()), SIGKILL);
    // Collects the dead host. Until then its process id would linger as a zombie, and the owner
    // could still seem to be alive.
    host.waitForFinished();

    QProcess again;
    again.start(QStringLiteral(ZORVEK_BOOST_HOST), {QStringLiteral("recover")});
    ASSERT_TRUE(again.waitForFinished(20000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    if (::geteuid() == 0) {
        EXPECT_EQ(TestProcess::band(slack.pid()), "normal");
    }
    EXPECT_TRUE(StoreWorld::waitFor([&] { return !TestProcess::alive(*state->caffeinatePid); }));
    // Read afresh from disk, because other processes wrote it. This test never calls
    // world.store(), as building the store would itself undo the session.
    const QList<ChangeEntry> history = ChangeHistory().entries();
    ASSERT_GE(history.size(), 2);
    EXPECT_EQ(history[0].lines.value(0).target, QStringLiteral("Left over from last run"));
    EXPECT_EQ(history[1].kind, QStringLiteral("Boost started"));
}

TEST(BoostModelTextTest, ElapsedTimeAndSamples)
{
    // Hours are not padded and may grow to two digits: 3725 s is 1 h, 2 min and 5 s.
    for (const auto &[seconds, text] :
         QList<std::pair<qint64, QString>>{{0, "0:00:00"}, {59, "0:00:59"}, {3725, "1:02:05"}, {36000, "10:00:00"}})
        EXPECT_EQ(BoostRunner::elapsedText(seconds), text);

    SystemSnapshot snap;
    snap.cpuPercent = 40;
    snap.gpuPercent = 70;
    snap.memoryUsedGB = 12;
    snap.memoryTotalGB = 16;
    snap.thermal = ThermalState::Serious;
    snap.sensors.cpuTemp = 81;
    // Memory is 12 of 16 GB, so 75 %; Serious becomes level 2; the missing GPU temperature stays
    // empty. Foo is the game, and Zorvek and wine64-preloader are passed over as well, so
    // Wineserver at 60 is the top process though it is the least busy.
    const SessionSample s = BoostRunner::sample(
        snap, 4, QStringLiteral("Foo"), {{"Foo", 99}, {"Zorvek", 80}, {"wine64-preloader", 70}, {"Wineserver", 60}});
    EXPECT_EQ(s, (SessionSample{4, 40, 70, 75, 2, 81, std::nullopt, QStringLiteral("Wineserver"), 60}));
    // A total of zero gives 0 % instead of a division by zero. With only the game in the list
    // there is no top process, and its CPU share is 0.
    snap.memoryTotalGB = 0;
    const SessionSample none = BoostRunner::sample(snap, 6, QStringLiteral("Foo"), {{"Foo", 99}});
    EXPECT_EQ(none.memory, 0);
    EXPECT_EQ(none.top, std::nullopt);
    EXPECT_EQ(none.topCPU, 0);
}

} // namespace
