/*
 * Runs boost sessions against real child processes and checks which of them drop to the background
 * band, what the state file records, and what ending or recovering a session undoes.
 * BoostSession::start returns a State and saves the same one to disk; BoostSession::end takes that
 * State back, while recover works from the file alone after a session that never ended. The
 * fixture gives each test its own SimMac and keeps the helper processes alive until the test is
 * over. Checks that a slowed process returns to normal need root. The last two tests cover the
 * listing parser and the JSON form without the fixture.
 */
#include "Boost/BoostSession.h"
#include "Platform/ProcessPriority.h"
#include "System/Paths.h"

#include "TestProcess.h"
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The values go in by position, so their order must match that of BoostOptions: four bools would
// swap places without a compile error.
BoostOptions options(bool background, bool jobs, bool allApps, bool awake)
{
    return BoostOptions{background, jobs, allApps, awake};
}

// Drops pids and order so that a test can compare by name alone. Two processes with the same name
// become one entry.
QSet<QString> names(const QList<BoostSession::Throttled> &list)
{
    QSet<QString> n;
    for (const auto &t : list)
        n.insert(t.name);
    return n;
}

// Polls every 10 ms and counts only the sleeps, so a slow `done` makes the real wait longer than
// `ms`. With 5000 that is up to 500 polls.
bool waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (done())
            return true;
        ::usleep(10 * 1000);
    }
    // One more look after the last sleep, so a condition that came true during it still counts.
    return done();
}

// A simulated Mac whose process listing shows only what this test starts.
class BoostSessionTest : public ::testing::Test
{
protected:
    // Must be in place before a session starts, or a listed program that happens to run on the
    // test machine could turn up in the record and break the exact comparisons.
    void SetUp() override { mac.setState(QStringLiteral("ps"), {{"onlyThisMac", true}}); }

    // A process named `name`, from a program at <temp>/procs/<name>.
    TestProcess &process(const QString &name, std::optional<uid_t> uid = std::nullopt)
    {
        // The program is copied under the wanted name because the last part of its path is the
        // name a session matches on.
        const QString exe = mac.tempDir() + QStringLiteral("/procs/") + name;
        TestProcess::copyProgram(exe);
        // Held by pointer so that the returned reference stays valid when the vector grows: tests
        // keep several of them at once.
        m_processes.push_back(std::make_unique<TestProcess>(exe, uid));
        return *m_processes.back();
    }
    // Starts a process out of an .app bundle, which is what the allApps option looks for. `info`
    // lets a test mark the bundle, as with LSUIElement below.
    TestProcess &app(const QString &bundle, const QVariantMap &info = {})
    {
        m_processes.push_back(std::make_unique<TestProcess>(TestProcess::makeBundle(bundle, info)));
        return *m_processes.back();
    }
    // Gates the checks that a slowed process went back to normal. Slowing one needs no such right,
    // so the recovery test can still run its other checks without root.
    static bool restoreAllowed()
    {
        return ::geteuid() == 0;
    }
    // Reads the raw file instead of going through savedState, so a test can see which keys are
    // there. A missing file and one without a JSON object both give an empty object.
    QJsonObject stateJson() const
    {
        QFile f(BoostSession::stateFile());
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }

    // Declared before the processes and so destroyed after them: the programs they run lie under
    // its temp directory.
    SimMac mac;
    std::vector<std::unique_ptr<TestProcess>> m_processes;
};

TEST_F(BoostSessionTest, SlowsTheNamedProcessesAndPutsThemBack)
{
    if (!restoreAllowed())
        GTEST_SKIP() << "Linux lets only a privileged user take a process out of the idle class";
    struct Case
    {
        QString name;
        bool slowed;
    };
    // The three spellings in the first row show that matching does not ignore letter case: two
    // spellings are slowed and the one in capitals is not. Rows marked false must keep their
    // normal band even though both the background and jobs options are on.
    const QList<Case> cases = {
        {"Firefox", true},          {"firefox", true},     {"FIREFOX", false},
        {"Google Chrome Helper (Renderer)", true},        {"mdworker_shared", true},
        {"Discord", false},         {"Spotify", false},    {"Zorvek", false},
        {"Foo", false},             // the game's own name (Foo.app)
        {"Notes", false},
    };
    // Holds pointers into `cases`, which is const and lives as long as this list.
    QList<std::pair<const Case *, TestProcess *>> started;
    for (const Case &c : cases)
        started.append({&c, &process(c.name)});
    TestProcess &game = process(QStringLiteral("Slack")); // a listed name, but the game's own pid

    const BoostSession::State state = BoostSession::start(QStringLiteral("Foo"), QStringLiteral("/Applications/Foo.app"),
                                                          game.pid(), options(true, true, false, false));
    // Filled from the same rows as the band checks, so the record must name exactly the slowed
    // processes, with none too many and none missing.
    QSet<QString> expected;
    for (const auto &[c, p] : started) {
        SCOPED_TRACE(c->name.toStdString());
        EXPECT_EQ(TestProcess::band(p->pid()), c->slowed ? "background" : "normal");
        if (c->slowed)
            expected.insert(c->name);
    }
    EXPECT_EQ(TestProcess::band(game.pid()), "normal");
    EXPECT_EQ(names(state.throttled), expected);
    // The returned state and the saved one must agree, because end works from the first and
    // recovery from the second.
    EXPECT_EQ(BoostSession::savedState(), state);

    BoostSession::end(state);
    for (const auto &[c, p] : started)
        EXPECT_EQ(TestProcess::band(p->pid()), "normal") << c->name.toStdString();
    // The file stands for an open session. Were it left behind, a later recovery would act on a
    // session that is already over.
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
}

TEST_F(BoostSessionTest, EveryOtherAppLeavesProtectedOnesTheGameAndAppsOutOfTheDock)
{
    if (!restoreAllowed())
        GTEST_SKIP() << "Linux lets only a privileged user take a process out of the idle class";
    const QString apps = mac.tempDir() + QStringLiteral("/apps");
    // Only this first app may be slowed. The others are a protected app, one that LSUIElement
    // keeps out of the Dock, the game itself, a bare program named like the game, and a listed
    // name that has no bundle and whose background option is off.
    TestProcess &other = app(apps + QStringLiteral("/Other.app"));
    TestProcess &finder = app(apps + QStringLiteral("/Finder.app"));
    TestProcess &menuExtra = app(apps + QStringLiteral("/Menu Extra.app"), {{"LSUIElement", true}});
    TestProcess &game = app(apps + QStringLiteral("/Foo.app"));
    TestProcess &gameHelper = process(QStringLiteral("Foo"));
    TestProcess &firefox = process(QStringLiteral("Firefox"));

    const BoostSession::State state = BoostSession::start(QStringLiteral("Foo"), apps + QStringLiteral("/Foo.app"),
                                                          game.pid(), options(false, true, true, false));
    EXPECT_EQ(TestProcess::band(other.pid()), "background");
    for (TestProcess *p : {&finder, &menuExtra, &game, &gameHelper, &firefox})
        EXPECT_EQ(TestProcess::band(p->pid()), "normal");
    // Compares pid and name together. The name is "Other", without the bundle's suffix.
    ASSERT_EQ(state.throttled, (QList<BoostSession::Throttled>{{other.pid(), "Other"}}));
    BoostSession::end(state);
    EXPECT_EQ(TestProcess::band(other.pid()), "normal");
}

TEST_F(BoostSessionTest, OtherUsersProcessesAreNeverSlowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting another user's process needs root";
    // The other user must be able to enter the temp directory, or its program below it could not
    // be run.
    ASSERT_EQ(::chmod(QFile::encodeName(mac.tempDir()).constData(), 0755), 0);
    TestProcess &theirs = process(QStringLiteral("Slack"), uid_t(65534));
    // Stops here if the start under the other uid failed, since the band check below would then
    // say nothing.
    ASSERT_GT(theirs.pid(), 0);
    // Its own copy, so that the two are told apart only by their owner.
    TestProcess &mine = process(QStringLiteral("Slack Helper"));

    // No game process is needed: with pid 1 as the game, neither process above is spared for being
    // the game itself.
    const BoostSession::State state =
        BoostSession::start(QStringLiteral("Game"), QStringLiteral("/Applications/Game.app"), 1, options(true, true, false, false));
    EXPECT_EQ(TestProcess::band(theirs.pid()), "normal");
    EXPECT_EQ(TestProcess::band(mine.pid()), "background");
    EXPECT_EQ(names(state.throttled), QSet<QString>{"Slack Helper"});
    BoostSession::end(state);
}

TEST_F(BoostSessionTest, EndingTouchesOnlyTheSameProcessUnderTheSameName)
{
    TestProcess &reused = process(QStringLiteral("Telegram"));
    TestProcess &notCaffeinate = process(QStringLiteral("Notes"));
    TestProcess &gone = process(QStringLiteral("Slack"));
    // Kept before quitting, because the state below has to name a process that no longer exists.
    const qint32 gonePid = gone.pid();
    gone.quit();
    // Slowed by someone else; the state says its id belonged to Slack.
    ASSERT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, reused.pid(), ProcessPriority::PrioDarwinBackground), 0);

    // Built by hand, as start would not produce such a record: a live pid under another process's
    // name, a pid that has ended, and a caffeinate pid that belongs to a different program. It is
    // what a reused pid looks like to end, which must compare the current name before it touches a
    // process.
    BoostSession::State state{"Game", "/Applications/Game.app", 1, QDateTime::currentDateTimeUtc(),
                              {{reused.pid(), "Slack"}, {gonePid, "Slack"}}, notCaffeinate.pid()};
    BoostSession::end(state);
    EXPECT_EQ(TestProcess::band(reused.pid()), "background");
    // A recorded caffeinate pid is stopped only if caffeinate is what runs there.
    EXPECT_TRUE(notCaffeinate.running());
}

TEST_F(BoostSessionTest, WithEveryOptionOffTheStateFileIsStillWrittenAndRemoved)
{
    TestProcess &firefox = process(QStringLiteral("Firefox"));
    const BoostSession::State state =
        BoostSession::start(QStringLiteral("Game"), QStringLiteral("/Applications/Game.app"), 1, options(false, false, false, false));
    EXPECT_TRUE(state.throttled.isEmpty());
    EXPECT_EQ(state.caffeinatePid, std::nullopt);
    // Read while the session is open, since end removes the file. Without a caffeinate process its
    // key is left out rather than written as null.
    const QJsonObject json = stateJson();
    EXPECT_EQ(json.value(QStringLiteral("throttled")).toArray(), QJsonArray());
    EXPECT_FALSE(json.contains(QStringLiteral("caffeinatePid")));
    EXPECT_EQ(TestProcess::band(firefox.pid()), "normal");
    BoostSession::end(state);
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
}

TEST_F(BoostSessionTest, KeepAwakeRunsUntilTheGameEndsOrTheSessionDoes)
{
    TestProcess &game = process(QStringLiteral("Game"));
    const BoostSession::State first =
        BoostSession::start(QStringLiteral("Game"), QStringLiteral("/Applications/Game.app"), game.pid(), options(false, false, false, true));
    ASSERT_TRUE(first.caffeinatePid);
    EXPECT_TRUE(TestProcess::alive(*first.caffeinatePid));
    // The run can show up some time after start has returned, and the index [0] below needs at
    // least one.
    ASSERT_TRUE(waitUntil([&] { return !mac.runsOf(QStringLiteral("caffeinate")).isEmpty(); }));
    // With `-w`, caffeinate exits by itself once the given pid does, so the Mac may sleep again
    // even if nobody ends the session.
    EXPECT_EQ(mac.runsOf(QStringLiteral("caffeinate"))[0], (QStringList{"-dims", "-w", QString::number(game.pid())}));
    // The game is still running here, so it is end and not `-w` that stops caffeinate.
    BoostSession::end(first);
    EXPECT_TRUE(waitUntil([&] { return !TestProcess::alive(*first.caffeinatePid); }));

    const BoostSession::State second =
        BoostSession::start(QStringLiteral("Game"), QStringLiteral("/Applications/Game.app"), game.pid(), options(false, false, false, true));
    ASSERT_TRUE(second.caffeinatePid);
    // This time the game goes first and end has not been called yet, so `-w` alone must stop
    // caffeinate.
    game.quit();
    EXPECT_TRUE(waitUntil([&] { return !TestProcess::alive(*second.caffeinatePid); }));
    // Ending must also cope with a caffeinate pid that is already gone.
    BoostSession::end(second);
}

TEST_F(BoostSessionTest, ASessionKilledWhileStartingLeavesEverySlowedProcessOnRecord)
{
    // Up to twenty listed processes give the host enough work that the kill can land while it is
    // still slowing them.
    QList<std::pair<QString, TestProcess *>> listed;
    for (const QString &name : BoostSession::backgroundApps.mid(0, 20))
        listed.append({name, &process(name)});
    // The session runs in a program of its own, because SIGKILL would otherwise end the test
    // itself.
    QProcess host;
    host.start(QStringLiteral(ZORVEK_BOOST_HOST), {QStringLiteral("session")});
    ASSERT_TRUE(host.waitForStarted());
    // Killed as soon as the file records a first slowed process.
    ASSERT_TRUE(waitUntil([&] {
        // Has no value as long as no state can be read from disk, so both parts of the test are
        // needed.
        const auto s = BoostSession::savedState();
        return s && !s->throttled.isEmpty();
    }, 20000));
    ::kill(pid_t(host.processId()), SIGKILL);
    // Once the host has ended nothing writes the file any more, and the state read next is final.
    host.waitForFinished();

    const auto state = BoostSession::savedState();
    ASSERT_TRUE(state);
    const QSet<QString> recorded = names(state->throttled);
    // Checked in one direction only. A process on record but not yet slowed does no harm, while a
    // slowed one missing from the record could never be put back. Each name must therefore be on
    // disk before its process is slowed.
    for (const auto &[name, p] : listed)
        if (TestProcess::band(p->pid()) != QLatin1String("normal")) {
            EXPECT_TRUE(recorded.contains(name)) << name.toStdString() << " is slowed but not on record";
        }
    if (restoreAllowed()) {
        // The saved state alone is enough to finish what the killed session could not.
        BoostSession::end(*state);
        for (const auto &[name, p] : listed)
            EXPECT_EQ(TestProcess::band(p->pid()), "normal") << name.toStdString();
    }
}

TEST_F(BoostSessionTest, RecoveryRestoresWhatItCanReadAndSetsAMalformedFileAside)
{
    TestProcess &slack = process(QStringLiteral("Slack"));
    TestProcess &notion = process(QStringLiteral("Notion"));
    TestProcess &teams = process(QStringLiteral("MSTeams"));
    // Slowed directly and not through a session, so that the test can write the state file itself.
    for (TestProcess *p : {&slack, &notion, &teams})
        ASSERT_EQ(ProcessPriority::set(ProcessPriority::PrioDarwinProcess, p->pid(), ProcessPriority::PrioDarwinBackground), 0);
    QProcess caffeinate;
    // Started without `-w`, so it does not end with a game: recovery has to stop it.
    caffeinate.start(mac.path(QStringLiteral("/usr/bin/caffeinate")), {QStringLiteral("-dims")});
    ASSERT_TRUE(caffeinate.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return !mac.runsOf(QStringLiteral("caffeinate")).isEmpty(); }));

    // One malformed field and one malformed entry among the slowed processes.
    const QByteArray file = QStringLiteral(
        R"({"game":"Old Game","gamePath":"/Applications/Old Game.app","gamePid":1,"started":"2026-01-31T18:04:09Z",)"
        R"("throttled":[{"pid":%1,"name":"Slack"},{"pid":"%2","name":"Notion"},{"pid":%3,"name":"MSTeams"}],)"
        R"("caffeinatePid":%4})").arg(slack.pid()).arg(notion.pid()).arg(teams.pid()).arg(caffeinate.processId()).toUtf8();
    QFile f(BoostSession::stateFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    // Flushes the buffered bytes, since recover opens the file on its own.
    f.close();

    const std::optional<BoostSession::Recovery> r = BoostSession::recover();
    ASSERT_TRUE(r);
    // `started` is a text here where a number of seconds is expected. Entries count from 1, so the
    // one whose pid stands in quotes, and is thus a string, is entry 2.
    EXPECT_EQ(r->unreadable, (QStringList{"\"started\"", "entry 2 of \"throttled\""}));
    EXPECT_EQ(r->state.game, QStringLiteral("Old Game"));
    // A bad entry costs only itself: those before and after it are still kept and restored.
    EXPECT_EQ(r->state.throttled, (QList<BoostSession::Throttled>{{slack.pid(), "Slack"}, {teams.pid(), "MSTeams"}}));
    // Without a running event loop QProcess notices the exit only inside waitForFinished, so each
    // poll gives it 10 ms.
    EXPECT_TRUE(waitUntil([&] { return caffeinate.state() == QProcess::NotRunning || caffeinate.waitForFinished(10); }));
    if (restoreAllowed()) {
        EXPECT_EQ(TestProcess::band(slack.pid()), "normal");
        EXPECT_EQ(TestProcess::band(teams.pid()), "normal");
        EXPECT_EQ(TestProcess::band(notion.pid()), "background"); // its entry could not be read
    }
    // Set aside whole, never lost.
    EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    EXPECT_TRUE(r->setAside.startsWith(BoostSession::stateFile() + QStringLiteral(".corrupt-")));
    QFile aside(r->setAside);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), file);
    // With the file moved away there is nothing left to recover, so a second call gives no value.
    EXPECT_FALSE(BoostSession::recover());
}

TEST_F(BoostSessionTest, RecoveryOfAWholeFileRemovesItAndOfNoJsonSetsItAside)
{
    const BoostSession::State whole{"G", "/G.app", 1, QDateTime::currentDateTimeUtc(), {}, std::nullopt};
    // A whole state, JSON that breaks off, and valid JSON that is an array and not an object. The
    // last two count as unreadable as a whole, not field by field.
    for (const QByteArray &bytes : {QJsonDocument(whole.toJson()).toJson(QJsonDocument::Compact), QByteArray("{\"game\":"),
                                    QByteArray("[1,2]")}) {
        SCOPED_TRACE(bytes.toStdString());
        QFile f(BoostSession::stateFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const auto r = BoostSession::recover();
        ASSERT_TRUE(r);
        // QJsonObject writes its keys in sorted order, and with no caffeinate pid `game` comes
        // first. The cut-off text ends before the "G", so only the whole state matches.
        const bool readable = bytes.startsWith("{\"game\":\"G\"");
        EXPECT_EQ(r->unreadable.isEmpty(), readable);
        if (!readable) {
            EXPECT_EQ(r->unreadable, QStringList{"the whole file"});
        }
        EXPECT_EQ(r->setAside.isEmpty(), readable);
        // The file must be gone in both cases, whether removed or renamed.
        EXPECT_FALSE(QFile::exists(BoostSession::stateFile()));
    }
}

TEST(BoostProcessListTest, ReadsTheUsersProcessesFromTheListing)
{
    // Each line holds pid, uid and command. Only uid 501 passes, which drops 0, -2 and 502. Of the
    // rest, "x12" is no number, 99999999999 exceeds the 2147483647 that a qint32 can hold, and pid
    // 13 has no command.
    const QString listing = QStringLiteral("    1     0 /sbin/launchd\n"
                                           "  611    -2 /usr/libexec/mdworker_shared\n"
                                           "  874   501 /Applications/Google Chrome.app/Contents/MacOS/Google Chrome\n"
                                           "\t 900   501   Slack Helper (Renderer)  \t\n"
                                           " 3057   501 -zsh\n"
                                           "  x12   501 /bin/bad-pid\n"
                                           "99999999999 501 /bin/too-big\n"
                                           "  13   501\n"
                                           "  14   502 /bin/other-user\n"
                                           "\n");
    // The name is what follows the last slash, inner spaces included, with blanks and tabs at the
    // ends cut off. A command without a slash is taken whole. Order follows the listing.
    const QList<std::pair<qint32, QString>> expected = {
        {874, "Google Chrome"}, {900, "Slack Helper (Renderer)"}, {3057, "-zsh"}};
    EXPECT_EQ(BoostSession::parseProcesses(listing, 501), expected);
}

TEST(BoostStateTest, StartedIsSecondsSinceTwoThousandOneAndOtherKeysAreRequired)
{
    // 978307200000 ms is the start of 2001 in Unix time, so the 1234567 ms added to it must come
    // out as 1234.567 seconds.
    const QDateTime started = QDateTime::fromMSecsSinceEpoch(978307200000LL + 1234567, QTimeZone::utc());
    const BoostSession::State state{"Foo", "/Applications/Foo.app", 42, started, {{7, "Slack"}}, std::nullopt};
    const QJsonObject json = state.toJson();
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("started")).toDouble(), 1234.567);
    EXPECT_FALSE(json.contains(QStringLiteral("caffeinatePid")));
    EXPECT_EQ(BoostSession::State::fromJson(json), state);

    // fromJson is all or nothing: the text date that recover merely reports makes it reject the
    // whole state.
    QJsonObject iso = json;
    iso.insert(QStringLiteral("started"), QStringLiteral("2026-01-31T18:04:09Z"));
    EXPECT_FALSE(BoostSession::State::fromJson(iso));
    // `caffeinatePid` is not in this list because it may be absent, as the round trip above shows.
    for (const char *key : {"game", "gamePath", "gamePid", "started", "throttled"}) {
        QJsonObject missing = json;
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(BoostSession::State::fromJson(missing)) << key;
    }
    // A pid with a fraction is rejected, not cut down to 4.
    QJsonObject fractionPid = json;
    fractionPid.insert(QStringLiteral("gamePid"), 4.5);
    EXPECT_FALSE(BoostSession::State::fromJson(fractionPid));
}

} // namespace
