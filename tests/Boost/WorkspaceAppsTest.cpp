/*
 * Checks how applications are opened, listed and watched, and how a process is moved into the
 * background band, mostly against real processes. Bundles come from TestProcess::makeBundle()
 * inside a simulated Mac's temporary folder, and are started either by Workspace or by a
 * TestProcess object. The watcher tests call poll() themselves instead of waiting for time to
 * pass. Processes opened through Workspace have no owning object, so the test has to end them with
 * endProcess().
 */
#include "Platform/ApplicationWatcher.h"
#include "Platform/MacSimState.h"
#include "Platform/ProcessPriority.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"

#include "TestProcess.h"
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/wait.h>

namespace {

using Workspace::RunningApplication;

// Signal 0 only asks whether the id still exists. The wait lasts about a second at most, 500 tries
// of 2 ms, and then gives up without reporting a failure.
void endProcess(qint64 pid)
{
    ::kill(pid_t(pid), SIGKILL);
    for (int i = 0; i < 500 && ::kill(pid_t(pid), 0) == 0; ++i)
        ::usleep(2000);
}

TEST(WorkspaceAppsTest, OpeningAnApplicationStartsItsExecutableOnce)
{
    SimMac mac;
    const QString bundle = mac.tempDir() + QStringLiteral("/Apps/Foo.app");
    TestProcess::makeBundle(bundle, {{"CFBundleIdentifier", "com.example.foo"}, {"CFBundleExecutable", "foo-bin"}});
    QString error;
    const auto opened = Workspace::openApplication(bundle, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_GT(opened->pid, 0);
    EXPECT_EQ(opened->bundlePath, bundle);
    EXPECT_EQ(opened->bundleIdentifier, QStringLiteral("com.example.foo"));
    // The executable is named foo-bin while the bundle is Foo, so the link shows that the name
    // came from Info.plist.
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(opened->pid)),
              bundle + QStringLiteral("/Contents/MacOS/foo-bin"));

    const auto again = Workspace::openApplication(bundle);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pid, opened->pid);
    const QJsonArray log = mac.state(QStringLiteral("opened")).value(QStringLiteral("opened")).toArray();
    // Both calls are logged, although the second one only returned the process that was already
    // running.
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("app"));
    endProcess(opened->pid);

    // A bundle with neither an Info.plist nor an executable cannot be opened, and the error has to
    // name it.
    const QString empty = mac.tempDir() + QStringLiteral("/Apps/Empty.app");
    QDir().mkpath(empty + QStringLiteral("/Contents"));
    EXPECT_FALSE(Workspace::openApplication(empty, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Empty"))) << error.toStdString();
}

TEST(WorkspaceAppsTest, AppsThatStayOutOfTheDockAreNotRegular)
{
    SimMac mac;
    TestProcess regular(TestProcess::makeBundle(mac.tempDir() + QStringLiteral("/Regular.app")));
    // The flag is given as the text "YES" here and as a real truth value for the next bundle; both
    // forms must count.
    TestProcess agent(TestProcess::makeBundle(mac.tempDir() + QStringLiteral("/Agent.app"), {{"LSUIElement", "YES"}}));
    TestProcess daemon(TestProcess::makeBundle(mac.tempDir() + QStringLiteral("/Daemon.app"), {{"LSBackgroundOnly", true}}));
    QHash<qint64, bool> seen;
    for (const RunningApplication &app : Workspace::runningApplications())
        seen.insert(app.pid, app.regular);
    // Each fallback is the opposite of the expected value, so a process missing from the list
    // fails the check too.
    EXPECT_EQ(seen.value(regular.pid(), false), true);
    EXPECT_EQ(seen.value(agent.pid(), true), false);
    EXPECT_EQ(seen.value(daemon.pid(), true), false);
}

TEST(ApplicationWatcherTest, ReportsLaunchesAndQuitsAfterItsBaseline)
{
    QList<RunningApplication> now = {{10, "/A.app", "a", true}};
    // The lambda reads the list by reference, so assigning to "now" changes what the next poll
    // sees.
    ApplicationWatcher watcher([&] { return now; }, 1000);
    QStringList events;
    QObject::connect(&watcher, &ApplicationWatcher::launched,
                     [&](const RunningApplication &a) { events << QStringLiteral("+%1 %2").arg(a.pid).arg(a.bundlePath); });
    QObject::connect(&watcher, &ApplicationWatcher::terminated,
                     [&](const RunningApplication &a) { events << QStringLiteral("-%1 %2").arg(a.pid).arg(a.bundlePath); });
    // Takes the baseline: application 10 is already running, so neither this call nor the poll
    // after it reports a launch.
    watcher.start();
    watcher.poll();
    EXPECT_TRUE(events.isEmpty());

    now = {{10, "/A.app", "a", true}, {11, "/B.app", "b", true}};
    watcher.poll();
    now = {{11, "/C.app", "c", true}}; // B quit and its id went to C; A quit
    watcher.poll();
    // Id 11 appears in both of the last two lists but with another bundle, so it counts as a quit
    // and a launch. Within one poll, quits are reported before launches.
    EXPECT_EQ(events, (QStringList{"+11 /B.app", "-10 /A.app", "-11 /B.app", "+11 /C.app"}));
}

TEST(ApplicationWatcherTest, SeesARealApplicationStartAndQuit)
{
    SimMac mac;
    const QString bundle = mac.tempDir() + QStringLiteral("/Watched.app");
    const QString exe = TestProcess::makeBundle(bundle, {{"CFBundleIdentifier", "com.example.watched"}});
    ApplicationWatcher watcher;
    QList<RunningApplication> launched, quit;
    QObject::connect(&watcher, &ApplicationWatcher::launched, [&](const RunningApplication &a) {
        // Other applications may start or quit on the machine meanwhile, so only this bundle is
        // recorded.
        if (a.bundlePath == bundle)
            launched << a;
    });
    QObject::connect(&watcher, &ApplicationWatcher::terminated, [&](const RunningApplication &a) {
        if (a.bundlePath == bundle)
            quit << a;
    });
    watcher.start();
    // The constructor waits for the program to show up in /proc, which is why a single poll is
    // expected to find it.
    auto app = std::make_unique<TestProcess>(exe);
    const qint64 pid = app->pid();
    watcher.poll();
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0], (RunningApplication{pid, bundle, "com.example.watched", true}));
    // The destructor kills and reaps the process, so its id is gone before the next poll.
    app.reset();
    watcher.poll();
    EXPECT_EQ(quit, launched);
}

TEST(ProcessPriorityTest, TheBackgroundBandCoversEveryThreadAndRefusesOtherRequests)
{
    QProcess host;
    host.start(QStringLiteral(ZORVEK_BOOST_HOST), {QStringLiteral("threads")});
    ASSERT_TRUE(host.waitForStarted());
    const pid_t pid = pid_t(host.processId());
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    // The threads start some time after the process does, so this waits up to about a second for
    // four of them.
    for (int i = 0; i < 500 && QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() < 4; ++i)
        ::usleep(2000);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(threads.size(), 4);

    ASSERT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, pid, ProcessPriority::PrioDarwinBackground), 0);
    // Linux keeps scheduling and I/O classes per thread, so each thread id is asked separately.
    for (const QString &tid : threads)
        EXPECT_EQ(TestProcess::band(tid.toInt()), "background") << tid.toStdString();
    // Leaving the idle class can need privileges, so the way back is checked only as root.
    if (::geteuid() == 0) {
        ASSERT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, pid, 0), 0);
        for (const QString &tid : threads)
            EXPECT_EQ(TestProcess::band(tid.toInt()), "normal") << tid.toStdString();
    }
    host.kill();
    // Reaps the process. As a zombie it would still hold its id, and the call below expects ESRCH.
    host.waitForFinished();

    errno = 0;
    EXPECT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, pid, ProcessPriority::PrioDarwinBackground), -1);
    EXPECT_EQ(errno, ESRCH);
    // Uses this live process, so the EINVAL comes from the request itself: first an unsupported
    // kind of target, then a value that is neither 0 nor the background one.
    EXPECT_EQ(ProcessPriority::set(1, ::getpid(), ProcessPriority::PrioDarwinBackground), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, ::getpid(), 5), -1);
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
