/*
 * Tests both sides of the privileged helper: client calls made in this process against a daemon
 * started for one simulated Mac, or against a stub that never answers. A typical test creates a
 * SimMac, registers the helper in its state, starts the daemon, runs commands and then reads the
 * Mac's tool log, settings and prompt count. Commands the helper does not handle go to the
 * password prompt, so that count tells which way they went. The last tests stop and continue the
 * daemon by signal to fix the order of events when a connection changes hands.
 */
#include "Maintenance/NetworkTools.h"
#include "Maintenance/StartupItems.h"
#include "Platform/HelperMessage.h"
#include "Platform/HelperSocket.h"
#include "System/PrivilegedHelper.h"
#include "System/Shell.h"
#include "System/ZorError.h"
#include "Tweaks/TweakEngine.h"

#include "support/SimMac.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QDir>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The key of the helper's job among the daemons in the servicemanagement state; kService below is
// the name its socket path is made from.
const QString kPlist = QStringLiteral("dev.zorvek.mac.helper.plist");
const QString kService = QStringLiteral("dev.zorvek.mac.helper");

// Linux keeps a link to the running program at this path. Resolved, it is what the daemon gets as
// --client, so that it accepts this test program's connections.
QString selfExe()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// The daemon, SilentDaemon and the direct connections all meet at this one path, so a test starts
// either the daemon or the stub, not both.
QString socketPath()
{
    return HelperSocket::pathFor(kService);
}

// Registers the helper and approves it, as the user would in Login Items, with
// launchd's job changed by `edit`.
void enableHelper(SimMac &mac, const std::function<void(QJsonObject &)> &edit = {})
{
    // Set before install(), so that the registration comes out approved instead of waiting for the
    // user.
    mac.updateState("servicemanagement", [](QJsonObject &s) { s["approval"] = "automatic"; });
    PrivilegedHelper::install();
    if (!edit)
        return;
    // The job is there to edit only after install() has registered it. As toObject() returns
    // copies, the edited job is stored back into daemons and daemons into the state.
    mac.updateState("servicemanagement", [&](QJsonObject &s) {
        QJsonObject daemons = s.value("daemons").toObject();
        QJsonObject job = daemons.value(kPlist).toObject();
        edit(job);
        daemons[kPlist] = job;
        s["daemons"] = daemons;
    });
}

// Appends to the arguments the job was registered with and keeps those in place.
void addArguments(QJsonObject &job, const QStringList &extra)
{
    QJsonArray args = job.value("arguments").toArray();
    for (const QString &a : extra)
        args.append(a);
    job["arguments"] = args;
}

// The targets the helper serves in these tests, as a catalog would name them.
QString testCatalog(const SimMac &mac)
{
    const QString path = mac.tempDir() + QStringLiteral("/helper-catalog.json5");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // kern.nosuchthing is listed on purpose: the helper accepts the command because a catalog
    // action names it, and the failure then comes from sysctl itself. The file is closed, and so
    // fully written, when this function returns, before a daemon is started with it.
    f.write(R"([{id: "t", name: "T", description: "D", category: "Power", actions: [
        {type: "pmset", setting: "displaysleep", value: 15},
        {type: "pmset", setting: "sleep", value: 0},
        {type: "pmset", setting: "womp", value: 0},
        {type: "sysctl", name: "kern.maxfiles", value: 524288},
        {type: "sysctl", name: "kern.nosuchthing", value: 1},
        {type: "defaults", domain: "/Library/Preferences/com.example.x", key: "k", value: 4},
    ]}])");
    return path;
}

// The daemon's options for serving this test program in place of the product.
QStringList servingThisTest(const SimMac &mac)
{
    // --client names the program that may connect and --catalog the targets. Tests that pass only
    // --client use the shipped catalog's targets.
    return {"--client", selfExe(), "--catalog", testCatalog(mac)};
}

// Tries to connect every 10 ms for up to 5 s. A successful connection is a temporary and closes at
// once, so it does not keep one of the daemon's slots.
bool waitUntilListening()
{
    const auto deadline = HelperSocket::Clock::now() + 5s;
    while (HelperSocket::Clock::now() < deadline) {
        int error = 0;
        if (HelperSocket::connectTo(socketPath(), &error).valid())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The helper daemon as launchd starts it for this test's simulated Mac; its log
// goes to a file.
class RunningHelper
{
public:
    // The log's name is unique, so test programs running side by side do not mix their lines. The
    // file has to be set before start() to take effect. Once the constructor returns a test can
    // connect; a daemon that did not start is reported as a failure, but the test goes on.
    explicit RunningHelper(const QStringList &options)
        : m_log(QDir::temp().filePath(QStringLiteral("zorvek-helper-log-%1.txt").arg(QUuid::createUuid().toString(QUuid::Id128))))
    {
        m_process.setStandardErrorFile(m_log);
        m_process.start(QStringLiteral(ZORVEK_HELPER), QStringList{"--idle-exit", "0"} + options);
        EXPECT_TRUE(waitUntilListening()) << "the helper did not start";
    }
    // SIGCONT goes first because a test that ends early may leave the daemon stopped, and a
    // stopped process does not act on SIGTERM until it is continued; the wait below would then run
    // its full 5 s. The log is removed after the daemon has ended.
    ~RunningHelper()
    {
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_process.terminate();
        m_process.waitForFinished(5000);
        QFile::remove(m_log);
    }
    pid_t pid() const { return pid_t(m_process.processId()); }
    QStringList logLines() const
    {
        // Reads the whole file anew each time, so it gives what has been written so far; a file
        // that cannot be opened gives an empty list.
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
    // The log's lines holding `text`, once there is one or 10 s have passed.
    QStringList waitForLog(const QString &text) const
    {
        // Running out of time is no failure here: the result is then empty and the caller's check
        // on its size fails.
        const auto until = HelperSocket::Clock::now() + 10s;
        while (logLines().filter(text).isEmpty() && HelperSocket::Clock::now() < until)
            std::this_thread::sleep_for(20ms);
        return logLines().filter(text);
    }

private:
    QString m_log;
    QProcess m_process;
};

// A connection that the daemon has greeted and that then sends nothing.
HelperSocket greetedConnection()
{
    int error = 0;
    HelperSocket s = HelperSocket::connectTo(socketPath(), &error);
    QByteArray greeting;
    // Reading the greeting proves that the daemon has taken the connection; a successful connect
    // alone may only mean that it is queued. The connection stays open as long as the caller keeps
    // the returned socket.
    EXPECT_EQ(s.receive(greeting, HelperSocket::Clock::now() + 5s), HelperSocket::Io::Ok);
    EXPECT_EQ(greeting, HelperMessage::greeting());
    return s;
}

// Listens on the helper's socket, takes every connection and never answers.
class SilentDaemon
{
public:
    // The listener is open before the thread starts, so a client can connect as soon as the
    // constructor is done.
    SilentDaemon() : m_listener(HelperSocket::listenAt(socketPath()))
    {
        EXPECT_TRUE(m_listener.valid());
        m_thread = std::thread([this] {
            // Keeps every accepted socket open. Were they dropped, the client would see a closed
            // connection at once instead of silence.
            std::vector<HelperSocket> held;
            while (!m_stop) {
                // The short deadline lets the loop look at m_stop about every 20 ms; with a long
                // one the destructor would hang in join().
                HelperSocket s = m_listener.accept(HelperSocket::Clock::now() + 20ms);
                if (s.valid()) {
                    held.push_back(std::move(s));
                    ++m_connections;
                }
            }
        });
    }
    ~SilentDaemon()
    {
        // The flag has to be set before join(), or the thread would never leave its loop. Joining
        // is required: destroying a std::thread that is still joinable ends the program.
        m_stop = true;
        m_thread.join();
    }
    int connections() const { return m_connections; }

private:
    HelperSocket m_listener;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// Looks through the [name, value] pairs of the AC profile only. A setting that is not listed gives
// an empty string.
QString acPower(const SimMac &mac, const QString &setting)
{
    const QJsonObject profiles = mac.state("pmset").value("profiles").toObject();
    for (const QJsonValue &pair : profiles.value("AC Power").toArray())
        if (pair[0].toString() == setting)
            return pair[1].toString();
    return {};
}

// A Mac that has recorded no prompt gives 0, as toInt() does for a missing value.
int prompts(const SimMac &mac)
{
    return mac.state("admin").value("prompts").toInt();
}

// Whether process `pid` runs `exe` within 10 s.
bool runsSoon(pid_t pid, const QString &exe)
{
    // The link changes when the process execs, which is how the racer's switch to the served
    // program is noticed. A process that is gone resolves to an empty path and does not match.
    const auto runs = [&] { return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == exe; };
    const auto deadline = HelperSocket::Clock::now() + 10s;
    while (!runs() && HelperSocket::Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return runs();
}

// The racer's next line, waiting up to 15 s for it.
QByteArray lineOf(QProcess &racer)
{
    // canReadLine() is asked first, because a line that is already buffered brings no new data and
    // waiting for it would take the full time. After a timeout the result is whatever is there,
    // perhaps nothing, and the caller's comparison fails.
    while (!racer.canReadLine() && racer.waitForReadyRead(15000)) {
    }
    return racer.readLine().trimmed();
}

// This and kSleep match actions of testCatalog. kPurge has no action there, yet the helper takes
// it as well.
const Command kDisplaySleep{{"/usr/bin/pmset", "-a", "displaysleep", "15"}, true};
const Command kSleep{{"/usr/bin/pmset", "-a", "sleep", "0"}, true};
const Command kPurge{{"/usr/sbin/purge"}, true};

} // namespace

TEST(PrivilegedHelper, EnabledHelperRunsEveryCommandAsRootWithoutAPrompt)
{
    // Declared before the daemon, here and in the other tests: locals are destroyed in reverse
    // order, so the daemon ends while the Mac it works on still exists.
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac));
    // One command for each tool, with exactly the targets and values of testCatalog: 15, 524288
    // and 4.
    Shell::runAsAdmin({kDisplaySleep,
                       Command{{"/usr/sbin/sysctl", "-w", "kern.maxfiles=524288"}, true},
                       Command{{"/usr/bin/defaults", "write", "/Library/Preferences/com.example.x", "k", "-int", "4"}, true}});
    EXPECT_EQ(prompts(mac), 0);
    const QList<QJsonObject> runs = mac.log();
    // Three runs for three commands: none was repeated and no other tool was started.
    ASSERT_EQ(runs.size(), 3);
    for (const QJsonObject &run : runs)
        EXPECT_TRUE(run["root"].toBool()) << run["tool"].toString().toStdString();
    EXPECT_EQ(acPower(mac, "displaysleep"), "15");
    EXPECT_EQ(mac.tool("sysctl", {"-n", "kern.maxfiles"}).out, "524288");
    EXPECT_EQ(mac.tool("defaults", {"read", "/Library/Preferences/com.example.x", "k"}).out, "4");
}

TEST(PrivilegedHelper, PowerTweakAppliesAndRevertsThroughTheHelper)
{
    SimMac mac("silicon-desktop"); // one power source, so the captured value is the AC one
    enableHelper(mac);
    RunningHelper helper({"--client", selfExe()}); // the shipped catalog's targets
    TweakEngine engine;
    const TweakPtr nap = engine.find("powernap-off");
    ASSERT_TRUE(nap);
    EXPECT_TRUE(engine.apply({nap}).isEmpty());
    EXPECT_EQ(acPower(mac, "powernap"), "0");
    // Reverting writes back the value found when the tweak was applied, so the setting goes from 1
    // to 0 and back to 1.
    EXPECT_TRUE(engine.revert({nap}).isEmpty());
    EXPECT_EQ(acPower(mac, "powernap"), "1");
    EXPECT_EQ(prompts(mac), 0);
    EXPECT_EQ(mac.runsOf("osascript").size(), 0);
}

TEST(PrivilegedHelper, SystemStartupJobAndDnsSwitchRunThroughTheHelper)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper({"--client", selfExe()});
    StartupItem vpn;
    for (const StartupItem &item : StartupItems::list())
        if (item.scope == "system")
            vpn = item;
    // Without a system item vpn would be empty, and the test ends here rather than switch an empty
    // item.
    ASSERT_EQ(vpn.label, "com.shieldvpn.helper");
    StartupItems::set(vpn, false);
    StartupItems::set(vpn, true);
    QList<Command> dns{NetworkTools::setDNSCommand("Wi-Fi", NetworkTools::providers().value(1))};
    dns << NetworkTools::flushCommands();
    Shell::runAsAdmin(dns);
    EXPECT_EQ(prompts(mac), 0);
    EXPECT_EQ(mac.runsOf("osascript").size(), 0);
    // The first two launchctl runs are left out of the comparison. Switching off disables the job
    // before unloading it; switching on enables it first, because launchd does not load a job that
    // is disabled.
    EXPECT_EQ(mac.runsOf("launchctl").mid(2),
              (QList<QStringList>{{"disable", "system/com.shieldvpn.helper"}, {"bootout", "system/com.shieldvpn.helper"},
                                  {"enable", "system/com.shieldvpn.helper"},
                                  {"bootstrap", "system", "/Library/LaunchDaemons/com.shieldvpn.helper.plist"}}));
    EXPECT_TRUE(mac.state("launchd").value("domains").toObject().value("system").toObject().value("loaded").toArray().contains("com.shieldvpn.helper"));
    EXPECT_EQ(NetworkTools::dnsServers("Wi-Fi"), (QStringList{"1.1.1.1", "1.0.0.1"}));
    EXPECT_EQ(mac.state("dns").value("flushes").toInt(), 1);
}

TEST(PrivilegedHelper, HelperNotEnabledIsNeverAskedAndThePromptRuns)
{
    SimMac mac;
    // Something does listen, so a client that asked in spite of the status would get a connection
    // and be counted.
    SilentDaemon listener;
    // An empty status stands for a Mac on which no daemon is registered at all.
    for (const QString status : {"", "requiresApproval", "notFound"}) {
        mac.updateState("servicemanagement", [&](QJsonObject &s) {
            s["daemons"] = status.isEmpty() ? QJsonObject{} : QJsonObject{{kPlist, QJsonObject{{"status", status}, {"machServices", QJsonArray{kService}}}}};
        });
        EXPECT_FALSE(PrivilegedHelper::run({kDisplaySleep}).handled);
    }
    Shell::runAsAdmin({kDisplaySleep});
    // Covers the three direct calls and the runAsAdmin above, which finds the helper in the last
    // state, notFound.
    EXPECT_EQ(listener.connections(), 0);
    EXPECT_EQ(prompts(mac), 1);
    EXPECT_EQ(acPower(mac, "displaysleep"), "15");
}

TEST(PrivilegedHelper, CommandTheHelperDoesNotHandleSendsTheWholeListToThePrompt)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac));
    // The middle command is not handled because it goes through a shell, although pmset womp 0 is
    // itself a target of the catalog. The prompt gets the list from its start, so commands before
    // such a one have to bear running twice.
    Shell::runAsAdmin({kDisplaySleep, Command{{"/bin/sh", "-c", "/usr/bin/pmset -a womp 0"}, true}, kSleep});
    EXPECT_EQ(prompts(mac), 1);
    // The first command ran through the helper, then the whole list behind the prompt.
    const QList<QStringList> expected = {kDisplaySleep.args.mid(1), kDisplaySleep.args.mid(1), {"-a", "womp", "0"},
                                         kSleep.args.mid(1)};
    // runsOf gives the arguments without the program, hence the mid(1) on each command above.
    EXPECT_EQ(mac.runsOf("pmset"), expected);
    EXPECT_EQ(acPower(mac, "sleep"), "0");
}

TEST(PrivilegedHelper, FailedCommandStopsTheListWithItsMessage)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac));
    mac.replaceProgram("/usr/sbin/purge", "exit 3");
    struct Case
    {
        Command failing;
        QString message;
    };
    // Two sources of the message: a tool that fails silently is named with its exit code, 3 here,
    // while a tool that prints an error is quoted.
    const QList<Case> cases = {
        {kPurge, "/usr/sbin/purge failed (3)"},
        {Command{{"/usr/sbin/sysctl", "-w", "kern.nosuchthing=1"}, true}, "sysctl: unknown oid 'kern.nosuchthing'"},
    };
    for (const Case &c : cases) {
        // A failed command still counts as handled. That is what keeps the list from going to the
        // prompt and running a second time.
        const PrivilegedHelper::Result r = PrivilegedHelper::run({c.failing, kSleep});
        EXPECT_TRUE(r.handled);
        EXPECT_EQ(r.error.value_or("none"), c.message);
        try {
            Shell::runAsAdmin({c.failing, kSleep});
            ADD_FAILURE() << "no error";
        } catch (const ZorError &e) {
            EXPECT_EQ(e.kind(), ZorError::Kind::Admin);
            EXPECT_EQ(e.description(), c.message);
        }
    }
    // kSleep followed the failing command in all four lists, two through run() and two through
    // runAsAdmin(), and never ran.
    EXPECT_TRUE(mac.runsOf("pmset").isEmpty());
    EXPECT_EQ(prompts(mac), 0);
}

TEST(PrivilegedHelper, IgnoredFailureDoesNotStopTheList)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac));
    mac.replaceProgram("/usr/sbin/purge", "exit 3");
    Command purge = kPurge;
    // Set on a copy, as kPurge is shared by the tests and constant.
    purge.ignoreFailure = true;
    const PrivilegedHelper::Result r = PrivilegedHelper::run({purge, kSleep});
    EXPECT_TRUE(r.handled);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(acPower(mac, "sleep"), "0");
}

TEST(PrivilegedHelper, HelperThatNeverAnswersFallsBackAfterTheWait)
{
    SimMac mac;
    enableHelper(mac);
    SilentDaemon silent;
    const auto start = HelperSocket::Clock::now();
    EXPECT_FALSE(PrivilegedHelper::run({kDisplaySleep, kSleep}, 200ms).handled);
    EXPECT_LT(HelperSocket::Clock::now() - start, 3s);
    // Two commands but one connection: after the first wait of 200 ms the client gives up on the
    // whole list and does not try again for each command. The 3 s above leave room for a slow
    // machine.
    EXPECT_EQ(silent.connections(), 1);
}

TEST(PrivilegedHelper, HelperStopsACommandThatDoesNotEnd)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac) + QStringList{"--timeout", "0.2"});
    // exec replaces the shell, so the process the helper stops is the sleep itself and not a shell
    // with a child.
    mac.replaceProgram("/usr/sbin/purge", "exec sleep 20");
    const PrivilegedHelper::Result r = PrivilegedHelper::run({kPurge});
    // Being stopped is a result like any other failure: the command is reported with an error and
    // not handed to the prompt.
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.error.value_or("none"), "/usr/sbin/purge did not end within 0.2 seconds and was stopped.");
}

TEST(PrivilegedHelper, HelperServesOnlyTheProgramOfTheUserWhoRegisteredIt)
{
    struct Case
    {
        const char *name;
        QStringList options;
        qint64 uidShift;
    };
    const QList<Case> cases = {
        {"another program", {"--client", ZORVEK_BIN_DIR "/zorvek"}, 0},
        {"another user", {"--client", selfExe()}, 1},
    };
    for (const Case &c : cases) {
        SimMac mac;
        // A shift of 0 leaves the registered user as is; 1 turns, say, 1000 into 1001, so that
        // this test's user is no longer the one who registered. One mismatch, of program or of
        // user, is enough for a refusal.
        enableHelper(mac, [&](QJsonObject &job) { job["uid"] = job.value("uid").toInteger() + c.uidShift; });
        // The catalog holds the command in both cases, so a refusal cannot come from an unknown
        // target.
        RunningHelper helper(c.options + QStringList{"--catalog", testCatalog(mac)});
        // Refused before its greeting: nothing ran, and the password prompt takes over.
        EXPECT_FALSE(PrivilegedHelper::run({kDisplaySleep}).handled) << c.name;
        EXPECT_TRUE(mac.runsOf("pmset").isEmpty()) << c.name;
        Shell::runAsAdmin({kDisplaySleep});
        EXPECT_EQ(prompts(mac), 1) << c.name;
        EXPECT_EQ(acPower(mac, "displaysleep"), "15") << c.name;
    }
}

TEST(PrivilegedHelper, MalformedRequestOnlyEndsItsOwnConnection)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac));
    // With the greeting already read, the next thing to arrive is the daemon's reaction to the bad
    // bytes: it closes without a reply.
    HelperSocket bad = greetedConnection();
    ASSERT_EQ(bad.send(QByteArray::fromHex("00000001ffffff00"), HelperSocket::Clock::now() + 2s), HelperSocket::Io::Ok);
    QByteArray reply;
    EXPECT_EQ(bad.receive(reply, HelperSocket::Clock::now() + 2s), HelperSocket::Io::Closed);
    // The same daemon still takes a new connection and runs its command.
    EXPECT_TRUE(PrivilegedHelper::run({kSleep}).handled);
    EXPECT_EQ(acPower(mac, "sleep"), "0");
}

TEST(PrivilegedHelper, RegisteredHelperIsStartedOnDemand)
{
    SimMac mac;
    // No RunningHelper here: the daemon is started from the registered job, so the options to
    // serve this program have to be in the job's arguments.
    enableHelper(mac, [&mac](QJsonObject &job) { addArguments(job, servingThisTest(mac) + QStringList{"--idle-exit", "10"}); });
    Shell::runAsAdmin({kDisplaySleep});
    EXPECT_EQ(prompts(mac), 0);
    EXPECT_EQ(acPower(mac, "displaysleep"), "15");

    int error = 0;
    // The test has no process object for this daemon, so it takes the pid from the other end of a
    // connection, checks that it is the helper program and then ends it by signal.
    const HelperSocket probe = HelperSocket::connectTo(socketPath(), &error);
    const auto peer = probe.peer();
    ASSERT_TRUE(peer);
    EXPECT_EQ(QFileInfo(QString("/proc/%1/exe").arg(peer->pid)).canonicalFilePath(), ZORVEK_HELPER);
    ::kill(peer->pid, SIGTERM);
}

TEST(PrivilegedHelper, AHelperWithNoRoomLeftSendsTheCommandsToThePrompt)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac));
    // Sixteen connections that are greeted and then say nothing hold every slot.
    std::vector<HelperSocket> quiet;
    for (int i = 0; i < 16; ++i)
        quiet.push_back(greetedConnection());
    const auto start = HelperSocket::Clock::now();
    // Goes unserved, as all slots are taken. run() itself never prompts, so the single prompt
    // counted below comes from runAsAdmin.
    EXPECT_FALSE(PrivilegedHelper::run({kDisplaySleep}).handled);
    Shell::runAsAdmin({kDisplaySleep, kSleep});
    EXPECT_LT(HelperSocket::Clock::now() - start, 10s);
    EXPECT_EQ(prompts(mac), 1);
    EXPECT_EQ(acPower(mac, "displaysleep"), "15");
    EXPECT_EQ(acPower(mac, "sleep"), "0");
    // Once a slot is free the helper serves again.
    quiet.pop_back();
    // Dropping the socket closes it at this end; the pause gives the daemon time to notice and
    // free the slot.
    std::this_thread::sleep_for(300ms);
    mac.clearLog();
    EXPECT_TRUE(PrivilegedHelper::run({kSleep}).handled);
    // Still the one prompt from before, so the last command went through the helper. clearLog()
    // does not reset this count.
    EXPECT_EQ(prompts(mac), 1);
}

TEST(PrivilegedHelper, TheLogWritesArgumentsEscapedOneLinePerCommand)
{
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper(servingThisTest(mac));
    // The last argument carries a line break followed by a made-up log line, then a carriage
    // return, a quote and a backslash: each needs escaping to stay within one line.
    const Command forged{{"/usr/bin/defaults", "write", "/Library/Preferences/com.example.x", "k", "-string",
                          "x\nzorvek-helper: pid 1 ran \"/usr/sbin/purge\": 0\r\"\\"},
                         true};
    EXPECT_FALSE(PrivilegedHelper::run({forged}).handled); // a text with control characters is not handled
    const QStringList lines = helper.logLines();
    // The made-up line also contains " ran " and starts with the log's prefix. Written with a real
    // line break it would pass the prefix check below, but there would be two lines here instead
    // of one.
    const QStringList ran = lines.filter(QStringLiteral(" ran "));
    ASSERT_EQ(ran.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(ran[0].endsWith(QStringLiteral(
        "ran \"/usr/bin/defaults\" \"write\" \"/Library/Preferences/com.example.x\" \"k\" \"-string\" "
        "\"x\\nzorvek-helper: pid 1 ran \\\"/usr/sbin/purge\\\": 0\\r\\\"\\\\\": -2")))
        << ran[0].toStdString();
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("zorvek-helper: "))) << line.toStdString();
}

// The daemon is stopped while the racer connects and execs the served program,
// so that its check always comes after the exec: the worst case of the race.
TEST(PrivilegedHelper, AProcessThatHandsItsConnectionToOtherCodeIsNeverServed)
{
    // Resolved because /bin/sleep may be reached through links, while /proc shows the real file
    // that runsSoon compares with.
    const QString served = QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath();
    struct Case
    {
        const char *mode;
        const char *refusal;
    };
    // Each way of handing over is refused for a reason of its own, and the log has to name that
    // one.
    const QList<Case> cases = {
        {"inherit", "shares its connection with pid"},
        {"presend", "sent before it was checked"},
        {"handoff", "came from pid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        SimMac mac;
        enableHelper(mac);
        RunningHelper helper({"--client", served, "--catalog", testCatalog(mac)});
        ASSERT_EQ(::kill(helper.pid(), SIGSTOP), 0);
        QProcess racer;
        racer.start(QStringLiteral(ZORVEK_HELPER_RACER), {socketPath(), c.mode, served, "30"});
        ASSERT_TRUE(racer.waitForStarted());
        // The connection does not need the stopped daemon: the kernel queues it on the listening
        // socket, and the racer can go on to exec.
        ASSERT_TRUE(runsSoon(pid_t(racer.processId()), served));
        // In presend mode the racer has become the served program and no child is left to report,
        // so "armed" and "refused" are awaited in the other two modes only.
        const bool child = QByteArray(c.mode) != "presend";
        if (child) {
            ASSERT_TRUE(racer.waitForReadyRead(10000));
            EXPECT_EQ(racer.readLine().trimmed(), "armed");
        }
        ASSERT_EQ(::kill(helper.pid(), SIGCONT), 0);
        // The hand-off child takes the connection only after the daemon greeted it.
        if (QByteArray(c.mode) == "handoff") {
            // At this point the daemon sees the served program and accepts it. The refusal comes
            // later, when the request turns out to be sent by another process.
            EXPECT_EQ(helper.waitForLog(QStringLiteral("accepted pid %1").arg(racer.processId())).size(), 1);
            racer.write("go\n");
        }

        if (child)
            EXPECT_EQ(lineOf(racer), "refused");
        EXPECT_EQ(helper.waitForLog(QString::fromLatin1(c.refusal)).size(), 1) << helper.logLines().join('\n').toStdString();
        EXPECT_TRUE(helper.logLines().filter(QStringLiteral(" ran ")).isEmpty());
        EXPECT_TRUE(mac.runsOf("pmset").isEmpty());
        // The served program may still be running, so it is ended here, and waited for before its
        // QProcess is destroyed.
        racer.kill();
        racer.waitForFinished();
    }
}

// Inside a user and pid namespace of its own, the process that connects and runs
// the served program is pid 1, and its child, holding the connection passed in
// flight, names pid 1 as its request's sender: the kernel would hand the daemon
// the served program's own pid. The daemon refuses such a peer before greeting it.
TEST(PrivilegedHelper, AProcessInANamespaceOfItsOwnIsNeverServed)
{
    const QString served = QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath();
    SimMac mac;
    enableHelper(mac);
    RunningHelper helper({"--client", served, "--catalog", testCatalog(mac)});
    ASSERT_EQ(::kill(helper.pid(), SIGSTOP), 0);
    QProcess racer;
    racer.start(QStringLiteral(ZORVEK_HELPER_RACER), {socketPath(), "userns", served, "30"});
    ASSERT_TRUE(racer.waitForStarted());
    // The racer first says either that it got no namespace or which pid its connecting process
    // has.
    const QByteArray first = lineOf(racer);
    if (const QByteArray refused = "no user namespace: "; first.startsWith(refused)) {
        racer.waitForFinished();
        // The skip leaves the daemon stopped; RunningHelper's destructor continues it before
        // ending it.
        GTEST_SKIP() << "the kernel refuses a user namespace: " << first.mid(refused.size()).toStdString();
    }
    ASSERT_TRUE(first.startsWith("peer ")) << first.toStdString();
    // "peer " is five characters long, so "peer 4321" gives 4321. This is the pid as seen from
    // outside, since inside its namespace the process is pid 1.
    const pid_t peer = pid_t(first.mid(5).toInt());
    ASSERT_TRUE(runsSoon(peer, served));
    EXPECT_EQ(lineOf(racer), "armed");
    ASSERT_EQ(::kill(helper.pid(), SIGCONT), 0);

    EXPECT_EQ(helper.waitForLog(QStringLiteral("refused: pid %1 runs in another user namespace").arg(peer)).size(), 1)
        << helper.logLines().join('\n').toStdString();
    // Sent only after the refusal is in the log, so the child makes its attempt on a connection
    // the daemon has already turned down.
    racer.write("go\n");
    EXPECT_EQ(lineOf(racer), "refused");
    // Holds for the start-up connection of RunningHelper too, since this test program is not the
    // served one here.
    EXPECT_TRUE(helper.logLines().filter(QStringLiteral("accepted")).isEmpty());
    EXPECT_TRUE(helper.logLines().filter(QStringLiteral(" ran ")).isEmpty());
    EXPECT_TRUE(mac.runsOf("pmset").isEmpty());
    racer.kill();
    racer.waitForFinished();
}
