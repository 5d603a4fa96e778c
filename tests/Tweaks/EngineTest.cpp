/*
 * Drives the tweak engine against a simulated Mac and checks that its accounts of a batch agree:
 * the errors that apply and revert return, the saved states, the history and the values the
 * simulated tools hold afterwards. The first cases share a fixture with a fresh Mac and engine.
 * The later ones build their own, because they swap a tool for a failing one, reopen the engine on
 * damaged data, or run the batch in a separate process that is killed midway. A tweak appears in
 * the engine's results when it failed, so an empty result means success.
 */
#include "support/SimMac.h"
#include "support/TweakFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// The entries differ in where they fail and in what order they act. 'recents' lists its restart
// before its write, 'broken' fails on its first action, and 'half' on its second, after tilesize
// has become 64. The text is JSON5: unquoted keys, single quotes and the trailing comma would not
// parse as plain JSON.
const QByteArray kCatalog = R"([
  {id: 'files', name: 'More open files', description: 'd', category: 'Gaming',
   actions: [{type: 'sysctl', name: 'kern.maxfiles', value: 524288}]},
  {id: 'nap', name: 'No Power Nap', description: 'd', category: 'Power',
   actions: [{type: 'pmset', setting: 'powernap', value: 0, revertValue: 1}]},
  {id: 'dock', name: 'Hide the Dock', description: 'd', category: 'Interface',
   actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'autohide', value: true},
             {type: 'restart', process: 'Dock'}]},
  {id: 'recents', name: 'No recent apps', description: 'd', category: 'Interface',
   actions: [{type: 'restart', process: 'Dock'},
             {type: 'defaults', domain: 'com.apple.dock', key: 'show-recents', value: false}]},
  {id: 'broken', name: 'Broken', description: 'd', category: 'Gaming',
   actions: [{type: 'shell', apply: 'exit 1', check: 'false'},
             {type: 'defaults', domain: 'com.apple.dock', key: 'never', value: true}]},
  {id: 'half', name: 'Half', description: 'd', category: 'Gaming',
   actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'tilesize', value: 64},
             {type: 'shell', apply: 'echo no >&2; exit 4', check: 'false'}]},
  {id: 'apps', name: 'Apps', description: 'd', category: 'Interface',
   actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'persistent-apps', value: 'none'}]},
  {id: 'only-restart', name: 'Restart the Dock', description: 'd', category: 'Interface',
   actions: [{type: 'restart', process: 'Dock'}]},
  {id: 'nothing', name: 'Nothing', description: 'd', category: 'Interface', actions: []},
])";

class Engine : public ::testing::Test
{
protected:
    // Records a failure for an unknown id but still returns the null pointer, since the fatal
    // ASSERT macros cannot be used in a function that returns a value. Callers that dereference
    // the result need an id from kCatalog.
    TweakPtr t(const char *id) const
    {
        const TweakPtr tweak = engine->find(id);
        EXPECT_TRUE(tweak) << id;
        return tweak;
    }
    // Two kinds of nothing are kept apart here: an outer nullopt means that no entry is saved for
    // the tweak, while a nullopt inside the list stands for an action without a state, such as a
    // restart.
    std::optional<BackupStore::States> saved(const char *id) const { return engine->backups().states(id); }
    int prompts() const { return mac.state("admin").value("prompts").toInt(); }

    // Declared before the engine, because members are initialised in this order and destroyed in
    // reverse: the engine is built from mac and goes away first.
    SimMac mac;
    std::unique_ptr<TweakEngine> engine = TweakFixtures::engine(mac, kCatalog);
};

} // namespace

TEST_F(Engine, CancelledPromptFailsOnlyTheAdministratorTweaks)
{
    mac.updateState("admin", [](QJsonObject &s) { s.insert("prompt", "cancel"); });
    const auto results = engine->apply({t("files"), t("dock"), t("nap")});
    const QString cancel = "Cancelled: no administrator password was given.";
    EXPECT_EQ(results, (TweakEngine::Results{{"files", cancel}, {"nap", cancel}}));
    EXPECT_EQ(prompts(), 1);
    EXPECT_EQ(mac.defaultsRead("com.apple.dock", "autohide"), "1");

    // Entries follow the batch order although files and nap share one prompt: files, dock and nap
    // were recorded, so from the newest on they read nap, dock, files.
    const QList<ChangeEntry> history = engine->history().entries();
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0].tweakId, "nap"); // newest first
    EXPECT_EQ(history[0].error, cancel);
    EXPECT_EQ(history[1].tweakId, "dock");
    EXPECT_EQ(history[1].error, std::nullopt);
    EXPECT_EQ(history[1].kind, "Applied");
    EXPECT_EQ(history[1].title, "Hide the Dock");
    EXPECT_EQ(history[1].lines, QList<ChangeLine>({{"com.apple.dock \u203A autohide", "0", "1"}}));
    EXPECT_EQ(history[2].error, cancel);
    // The cancelled tweaks changed nothing, so the states this batch saved for them are gone.
    EXPECT_EQ(saved("files"), std::nullopt);
    EXPECT_EQ(saved("nap"), std::nullopt);
    EXPECT_TRUE(saved("dock"));
}

TEST_F(Engine, ApprovedAdministratorTweaksShareOnePrompt)
{
    EXPECT_TRUE(engine->apply({t("files"), t("nap")}).isEmpty());
    EXPECT_EQ(prompts(), 1);
    EXPECT_TRUE(engine->isApplied(*t("files")));
    EXPECT_TRUE(engine->isApplied(*t("nap")));
    EXPECT_EQ(saved("files"), BackupStore::States{"245760"});
    EXPECT_EQ(saved("nap"), BackupStore::States{"1"}); // on the charger Power Nap is on

    EXPECT_TRUE(engine->revert({t("files"), t("nap")}).isEmpty());
    EXPECT_EQ(prompts(), 2);
    EXPECT_EQ(TweakEngine::capture(*t("files")), BackupStore::States{"245760"});
    EXPECT_TRUE(engine->backups().entries().isEmpty());
}

TEST_F(Engine, ApplyingTwiceKeepsTheFirstStates)
{
    EXPECT_TRUE(engine->apply({t("dock")}).isEmpty());
    mac.tool("defaults", {"write", "com.apple.dock", "autohide", "-bool", "false"});
    EXPECT_TRUE(engine->apply({t("dock")}).isEmpty());
    EXPECT_EQ(saved("dock"), (BackupStore::States{"bool|0", std::nullopt}));
    EXPECT_TRUE(engine->revert({t("dock")}).isEmpty());
    // The type is checked besides the value, because a string 0 would read the same. The saved
    // form bool|0 carries the type that the revert has to write.
    EXPECT_EQ(mac.tool("defaults", {"read-type", "com.apple.dock", "autohide"}).out, "Type is boolean");
    EXPECT_EQ(mac.defaultsRead("com.apple.dock", "autohide"), "0");
    EXPECT_EQ(saved("dock"), std::nullopt);
}

TEST_F(Engine, RestartsRunOnceAfterEverythingElse)
{
    mac.clearLog();
    EXPECT_TRUE(engine->apply({t("recents"), t("dock"), t("files")}).isEmpty());
    QList<QJsonObject> log = mac.log();
    qsizetype restart = -1, lastChange = -1, restarts = 0;
    for (qsizetype i = 0; i < log.size(); ++i) {
        const QString tool = log[i].value("tool").toString();
        const QString verb = log[i].value("args").toArray().at(0).toString();
        if (tool == "killall") {
            restart = i;
            ++restarts;
        } else if ((tool == "defaults" && verb == "write") || tool == "osascript") {
            lastChange = i;
        }
    }
    // Both dock and recents ask for a Dock restart, yet one killall is expected. Running the
    // actions in catalog order would give two, and the one from recents would come ahead of its
    // own write.
    EXPECT_EQ(restarts, 1);
    EXPECT_GT(restart, lastChange);
    EXPECT_EQ(mac.runsOf("killall"), QList<QStringList>{{"Dock"}});
}

TEST_F(Engine, FailedCommandsStopTheirTweakAndSayWhy)
{
    const auto results = engine->apply({t("broken"), t("half"), t("dock")});
    // The command exit 1 prints nothing, so the message is made from the command and its status.
    // The other tweak writes to stderr, and that text is used as it stands, without the status 4.
    EXPECT_EQ(results.value("broken"), "/bin/sh -c exit 1 failed (1)");
    EXPECT_EQ(results.value("half"), "no");
    EXPECT_FALSE(results.contains("dock"));
    EXPECT_NE(mac.tool("defaults", {"read", "com.apple.dock", "never"}).status, 0); // later command never ran
    // Nothing changed: the backup this batch made is gone. One action changed: it stays.
    EXPECT_EQ(saved("broken"), std::nullopt);
    // Holds the tile size from before the batch, 48, as the write of 64 went through before the
    // shell action failed. The shell state is off because its check command fails.
    EXPECT_EQ(saved("half"), (BackupStore::States{"int|48", "off"}));
    EXPECT_EQ(engine->history().entries().at(1).error, "no");
}

TEST_F(Engine, AFailedApplyKeepsABackupItDidNotCreate)
{
    // These states differ from what the engine would capture now: the check of broken fails, which
    // is saved as off and not on. An overwrite would therefore show.
    const BackupStore::States earlier{"on", "<absent>"};
    ASSERT_TRUE(engine->backups().addIfAbsent("broken", earlier));
    EXPECT_TRUE(engine->apply({t("broken")}).contains("broken"));
    EXPECT_EQ(saved("broken"), earlier);
}

TEST_F(Engine, AValueThatCannotBeSavedIsNeverOverwritten)
{
    // Saved states are single texts such as int|48, and an array cannot be saved that way.
    // Applying would replace the list with the string none and leave nothing to go back to, so the
    // tweak is refused before its write.
    mac.tool("defaults", {"write", "com.apple.dock", "persistent-apps", "-array", "Safari", "Steam"});
    const auto results = engine->apply({t("apps"), t("dock")});
    EXPECT_EQ(results.value("apps"),
              "com.apple.dock \u203A persistent-apps holds a value that cannot be saved (a list, a dictionary, data "
              "or a date), so it was left unchanged.");
    EXPECT_FALSE(results.contains("dock"));
    EXPECT_EQ(mac.tool("defaults", {"read-type", "com.apple.dock", "persistent-apps"}).out, "Type is array");
    EXPECT_EQ(saved("apps"), std::nullopt);
    EXPECT_EQ(engine->history().entries().size(), 2);
}

TEST_F(Engine, NoChangeWithoutSavedStates)
{
    // backup.json cannot be replaced while a folder stands in its place.
    QDir().mkpath(engine->backups().file() + "/blocked");
    const auto results = engine->apply({t("dock"), t("files")});
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results.value("dock").startsWith("The current settings could not be saved to "));
    EXPECT_EQ(mac.defaultsRead("com.apple.dock", "autohide"), "0");
    // Saving comes before the prompt, so nobody is asked for a password for a batch that cannot go
    // ahead.
    EXPECT_EQ(prompts(), 0);
    EXPECT_TRUE(mac.runsOf("killall").isEmpty());
    EXPECT_EQ(engine->history().entries().size(), 2);
}

TEST_F(Engine, AChangeThatCannotBeRecordedIsReportedWithWhatWasNotWritten)
{
    // Collects, by tweak id, the records that could not be written. They are kept apart from the
    // returned errors because the change to the Mac itself succeeded.
    TweakEngine::Results unrecorded;
    ASSERT_TRUE(engine->apply({t("dock")}, &unrecorded).isEmpty());
    EXPECT_TRUE(unrecorded.isEmpty());
    // From here on neither file can be replaced: folders stand in their place.
    const QString backup = engine->backups().file();
    const QString history = engine->history().file();
    // The files have to move away first, since mkpath cannot create a folder where a file of that
    // name stands. The inner folder keeps the outer one from being empty, so no file can be
    // renamed over it.
    ASSERT_TRUE(QFile::rename(backup, backup + ".kept"));
    ASSERT_TRUE(QFile::rename(history, history + ".kept"));
    ASSERT_TRUE(QDir().mkpath(backup + "/blocked"));
    ASSERT_TRUE(QDir().mkpath(history + "/blocked"));

    // The revert still finds the saved states although their path is a folder by now, so the
    // engine works from what it holds in memory.
    EXPECT_TRUE(engine->revert({t("dock")}, &unrecorded).isEmpty());
    EXPECT_EQ(unrecorded.keys(), QStringList{"dock"});
    EXPECT_EQ(unrecorded.value("dock").toStdString(), ("The saved settings could not be removed from " + backup
                                                       + ". The change could not be written to " + history + ".")
                                                          .toStdString());
    // The Mac changed; the saved states stay, as the file still holds them.
    EXPECT_NE(mac.tool("defaults", {"read", "com.apple.dock", "autohide"}).out, "1");
    EXPECT_TRUE(engine->backups().contains("dock"));
    EXPECT_EQ(engine->history().entries().at(0).kind, "Reverted");
}

TEST_F(Engine, RevertWithoutSavedStatesUsesTheFallbacks)
{
    mac.tool("defaults", {"write", "com.apple.dock", "autohide", "-bool", "true"});
    EXPECT_TRUE(engine->revert({t("dock"), t("nap")}).isEmpty());
    // The two fallbacks differ: the defaults action has no revertValue, so its key is deleted and
    // reading it fails, while nap goes back to its revertValue of 1.
    EXPECT_NE(mac.tool("defaults", {"read", "com.apple.dock", "autohide"}).status, 0);
    EXPECT_EQ(TweakEngine::capture(*t("nap")), BackupStore::States{"1"});
    EXPECT_FALSE(QFile::exists(engine->backups().file()));
    EXPECT_EQ(engine->history().entries().at(0).kind, "Reverted");
}

TEST_F(Engine, TweaksWithoutStateAndEmptyBatches)
{
    EXPECT_TRUE(engine->apply({}).isEmpty());
    EXPECT_TRUE(engine->history().entries().isEmpty());
    EXPECT_TRUE(engine->isApplied(*t("only-restart")));
    EXPECT_TRUE(engine->isApplied(*t("nothing")));
    EXPECT_FALSE(t("only-restart")->needsAdmin());
    EXPECT_TRUE(t("files")->needsAdmin());
    EXPECT_TRUE(engine->apply({t("only-restart"), t("nothing")}).isEmpty());
    const QList<ChangeEntry> history = engine->history().entries();
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(history[0].lines.isEmpty());
    EXPECT_TRUE(history[1].lines.isEmpty());
    EXPECT_EQ(engine->find("no-such-id"), nullptr);
}

TEST_F(Engine, DriftIsASavedTweakThatNoLongerHolds)
{
    EXPECT_TRUE(engine->apply({t("dock")}).isEmpty());
    // The other two ids each show a way to stay out of the result: recents does not hold but was
    // never saved, and files holds. In the last check dock is missing from the map, and a tweak of
    // unknown state is not reported as drift.
    const QMap<QString, bool> applied{{"dock", false}, {"recents", false}, {"files", true}};
    EXPECT_EQ(engine->drifted(applied), QList<TweakPtr>{t("dock")});
    EXPECT_TRUE(engine->drifted({{"dock", true}}).isEmpty());
    EXPECT_TRUE(engine->drifted({}).isEmpty());
}

namespace {

const QByteArray kHudCatalog = R"([
  {id: 'hud', name: 'Show the HUD', description: 'd', category: 'Gaming',
   actions: [{type: 'defaults', domain: 'com.example.game', key: 'hud', value: true}]},
  {id: 'system-hud', name: 'Show the HUD everywhere', description: 'd', category: 'Gaming',
   actions: [{type: 'defaults', domain: '/Library/Preferences/com.example.game', key: 'hud', value: true}]},
])";

// A process that is still running (an ended one nobody reaped counts as ended).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the program name, which stands in parentheses and may itself
    // contain spaces or a closing parenthesis, hence the search from the end. In "812 (sleep) Z 1"
    // the last one is at index 10, and 10 + 2 skips it and the space, leaving "Z 1": ended but not
    // reaped.
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

// Asks done() before looking at the clock, so a condition that already holds succeeds without a
// sleep. False means that it was still unmet after more than ms milliseconds.
bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A shell redirection creates the file before echo fills it, so it can be found empty. That reads
// as 0, like a missing file, and a caller that polls for a value above 0 keeps waiting.
qint64 pidIn(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

} // namespace

// Reverting a key that was absent means deleting it, and a failed delete has two readings: the key
// is still there, or it was gone already. What the key holds after the revert tells them apart.
// The first reading is tried with and without the administrator script, the second without.
TEST(EngineRevert, AnIgnoredFailureThatLeavesTheValueFailsTheRevert)
{
    struct Case
    {
        const char *id;
        bool deleteFails;  // `defaults delete` fails and leaves the key
        bool removedFirst; // the key is gone before the revert
        std::optional<QString> error;
    };
    const QList<Case> cases = {
        {"hud", true, false, QString("Cannot delete hud")},
        // Inside the administrator script a failure that is ignored leaves no trace but the value.
        {"system-hud", true, false,
         QString("/Library/Preferences/com.example.game \u203A hud could not be changed back.")},
        // A delete fails too when there is nothing left to delete: that is no error.
        {"hud", false, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        SimMac mac;
        auto engine = TweakFixtures::engine(mac, kHudCatalog);
        const TweakPtr t = engine->find(c.id);
        ASSERT_TRUE(engine->apply({t}).isEmpty());
        ASSERT_EQ(engine->backups().states(c.id), BackupStore::States{QString("<absent>")});
        // The replacement fails on delete alone and hands other calls to the simulator with their
        // arguments intact, so reads still give the real value after the failed revert.
        if (c.deleteFails)
            mac.replaceProgram("/usr/bin/defaults",
                               "if [ \"$1\" = delete ]; then echo 'Cannot delete hud' >&2; exit 1; fi\n"
                               "exec '" ZORVEK_MACSIM "' defaults \"$@\"");
        if (c.removedFirst)
            mac.tool("defaults", {"delete", "com.example.game", "hud"});

        const TweakEngine::Results results = engine->revert({t});
        const ChangeEntry newest = engine->history().entries().first();
        EXPECT_EQ(newest.kind, "Reverted");
        EXPECT_EQ(newest.error, c.error);
        EXPECT_EQ(results.value(c.id, QString()), c.error.value_or(QString()));
        if (c.error) {
            // Nothing was undone: the value stays, and so do the states to undo it with.
            EXPECT_TRUE(engine->isApplied(*t));
            EXPECT_TRUE(engine->backups().contains(c.id));
            ASSERT_EQ(newest.lines.size(), 1);
            EXPECT_EQ(newest.lines[0].before, newest.lines[0].after);
        } else {
            EXPECT_FALSE(engine->backups().contains(c.id));
        }
    }
}

// Once backup.json is damaged, applying a tweak again would save its own value as the old one, and
// undoing it would fall back to a guess. Both are refused for a tweak that the history shows as
// still applied, as long as the copy set aside exists.
TEST(EngineRevert, StatesInAKeptCopyOfBackupJsonAreNeitherOverwrittenNorGuessed)
{
    SimMac mac;
    const QString backup = mac.dataDir() + "/backup.json";
    QString kept;
    {
        auto engine = TweakFixtures::engine(mac, kHudCatalog);
        ASSERT_TRUE(engine->apply({engine->find("hud"), engine->find("system-hud")}).isEmpty());
        // Two full rounds leave system-hud undone with applied entries still in its history, so
        // its latest entry has to decide and not the mere presence of an earlier one.
        ASSERT_TRUE(engine->revert({engine->find("system-hud")}).isEmpty());
        ASSERT_TRUE(engine->apply({engine->find("system-hud")}).isEmpty());
        ASSERT_TRUE(engine->revert({engine->find("system-hud")}).isEmpty());
    }
    QFile f(backup);
    // ReadWrite keeps the content, whereas WriteOnly alone would empty the file, and the nine
    // bytes left have to be the beginning of the real JSON.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(9)); // cut off mid-way
    f.close();

    auto engine = TweakFixtures::engine(mac, kHudCatalog);
    const QStringList told = engine->takeSetAside();
    ASSERT_EQ(told.size(), 1);
    kept = engine->backups().keptCopy();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(told[0], "Zorvek's saved settings (backup.json) could not be read, so it was set aside as " + kept + ".");
    EXPECT_TRUE(engine->takeSetAside().isEmpty()) << "told once";

    // The history says this program applied "hud" and has not undone it; "system-hud" it undid.
    const TweakPtr hud = engine->find("hud");
    EXPECT_EQ(engine->lostStates(*hud), kept);
    EXPECT_EQ(engine->lostStates(*engine->find("system-hud")), std::nullopt);
    for (const bool apply : {false, true}) {
        const TweakEngine::Results results = apply ? engine->apply({hud}) : engine->revert({hud});
        EXPECT_TRUE(results.value("hud").startsWith(apply ? "Not applied again, so that the settings from before it "
                                                          : "Not undone, so that the settings from before it "))
            << results.value("hud").toStdString();
        EXPECT_TRUE(results.value("hud").contains(kept));
        EXPECT_EQ(mac.defaultsRead("com.example.game", "hud"), "1");
        EXPECT_FALSE(engine->backups().contains("hud")) << "no states of the tweak's own value in their place";
        EXPECT_EQ(engine->history().entries().first().error, results.value("hud"));
    }

    // Without the kept copy there is nothing left to lose: the standard values apply.
    ASSERT_TRUE(QFile::remove(kept));
    // The same engine now gives a different answer, so the kept copy must be looked for again and
    // not just remembered.
    EXPECT_EQ(engine->lostStates(*hud), std::nullopt);
    EXPECT_TRUE(engine->revert({hud}).isEmpty());
    EXPECT_NE(mac.tool("defaults", {"read", "com.example.game", "hud"}).status, 0);
}

TEST(EngineBatch, AKilledBatchHasRecordedWhatChangedAndLeavesNoToolRunning)
{
    for (const bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "the slow step runs behind the administrator prompt" : "the slow step runs itself");
        SimMac mac;
        const QString shPid = mac.tempDir() + "/sh.pid";
        const QString sleepPid = mac.tempDir() + "/sleep.pid";
        const QString catalog = mac.tempDir() + "/tweaks.json";
        // The slow step starts sleep in the background, writes the pid of sleep, then its own, and
        // waits. Its last command would set the key late, which shows whether the shell went on
        // after the kill. The multi-argument arg() fills %1 with the admin flag, %2 with the
        // shell's pid file and %3 with that of sleep.
        TweakFixtures::writeFile(
            catalog, QStringLiteral(R"([
  {id: 'first', name: 'First', description: 'd', category: 'Gaming',
   actions: [{type: 'defaults', domain: 'com.example.game', key: 'first', value: true}]},
  {id: 'slow', name: 'Slow', description: 'd', category: 'Gaming',
   actions: [{type: 'shell', admin: %1, check: 'false',
              apply: 'sleep 30 & echo $! > %3; echo $$ > %2; wait $!; /usr/bin/defaults write com.example.game late -bool true'}]},
  {id: 'last', name: 'Last', description: 'd', category: 'Gaming',
   actions: [{type: 'defaults', domain: 'com.example.game', key: 'last', value: true}]},
])")
                         .arg(admin ? "true" : "false", shPid, sleepPid)
                         .toUtf8());
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORVEK_CATALOG", catalog);
        host.setProcessEnvironment(env);
        host.start(ZORVEK_ENGINE_HOST, {"apply", "first", "slow", "last"});
        ASSERT_TRUE(host.waitForStarted());
        // A pid in this file shows that the slow step is under way. As it is written second, the
        // pid of sleep has been written by then too.
        ASSERT_TRUE(waitFor([&] { return pidIn(shPid) > 0; }));
        // Used after the kill, when the shell gets 10 seconds to end. That is well below the 30 it
        // would wait for sleep, so it cannot pass by simply finishing its wait.
        const qint64 sh = pidIn(shPid);

        // The first tweak's entry was written when its part ended, before the slow step
        // began. Behind the prompt the step runs first of all: nothing has changed yet.
        const QList<ChangeEntry> recorded = ChangeHistory(mac.dataDir()).entries();
        // The entries were read from disk by a separate object while the host was still running,
        // so one held back until the end of the batch would be missing here.
        ASSERT_EQ(recorded.size(), admin ? 0 : 1);
        if (!admin) {
            EXPECT_EQ(recorded[0].tweakId, "first");
            EXPECT_EQ(recorded[0].lines, QList<ChangeLine>({{"com.example.game \u203A first", "(not set)", "1"}}));
        }

        ::kill(pid_t(host.processId()), SIGKILL);
        // SIGKILL cannot be handled, so the host had no chance to write or clean up on its way
        // out. Waiting also reaps it.
        host.waitForFinished();
        // The step's shell ends with the program, so what it had still to do never happens.
        EXPECT_TRUE(waitFor([&] { return !running(sh); }, 10000));
        // The background sleep is a process of its own and may outlive the shell, so it is ended
        // here instead of being left to run out.
        if (const qint64 sleeping = pidIn(sleepPid); sleeping > 0)
            ::kill(pid_t(sleeping), SIGKILL);
        EXPECT_NE(mac.tool("defaults", {"read", "com.example.game", "late"}).status, 0);
        EXPECT_NE(mac.tool("defaults", {"read", "com.example.game", "last"}).status, 0);
        // Behind the prompt the slow step came before the first tweak, whose key was therefore
        // never written, and reading it fails with status 1.
        EXPECT_EQ(mac.tool("defaults", {"read", "com.example.game", "first"}).status, admin ? 1 : 0);
        EXPECT_EQ(ChangeHistory(mac.dataDir()).entries().size(), admin ? 0 : 1);
        // The states to undo with were saved before anything ran.
        const BackupStore saved(mac.dataDir());
        EXPECT_EQ(saved.states("first"), BackupStore::States{QString("<absent>")});
        EXPECT_EQ(saved.states("slow"), BackupStore::States{QString("off")});
    }
}
