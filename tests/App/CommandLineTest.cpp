/*
 * Starts the built zorvek program as a separate process on a simulated Mac and checks its printed
 * lines, its exit status and what it leaves behind: tool runs, stored defaults, change history and
 * backup. A test first creates a SimMac, then may write a catalog of its own, and then runs the
 * program one or more times. The catalog reaches the program through an environment variable,
 * which is state of the whole test process and has to be cleared afterwards. Some tests also read
 * the same Mac through TweakEngine in this process, to work out what the program should print.
 */
#include "Pictures.h"
#include "ZorvekRun.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "System/ChangeHistory.h"
#include "System/SystemProfile.h"
#include "Tweaks/TweakEngine.h"
#include "ZorvekApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Runs build/bin/zorvek as a real process against the test's simulated Mac; `draws`
// when the mode draws pictures.
Outcome zorvek(const QStringList &args, const QString &workingDir = QString(), bool draws = false)
{
    // The environment is read at each call, so a ZORVEK_CATALOG set just before is passed on to
    // the program.
    return runZorvek(args, draws ? drawingEnvironment() : QProcessEnvironment::systemEnvironment(), workingDir);
}

// A catalog of the test's own, used through ZORVEK_CATALOG.
QString writeCatalog(const SimMac &mac, const QByteArray &json)
{
    // One SimMac has one catalog path, so a second call replaces the first catalog instead of
    // adding to it.
    const QString path = mac.tempDir() + QStringLiteral("/catalog.json");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes may stay buffered until `f` is destroyed on return. By the time a caller starts
    // the program, the file is complete.
    f.write(json);
    qputenv("ZORVEK_CATALOG", path.toUtf8());
    return path;
}

// Builds one catalog entry in the relaxed syntax, with bare keys and single quotes. The arguments
// are pasted in unescaped, so they must not contain a single quote. A missing key counts as false,
// which makes the tweak read as off on a Mac that never stored it. The restart action has no state
// of its own and adds nothing to the status line.
QByteArray defaultsTweak(const char *id, const char *name, const char *key)
{
    return QByteArray("{id: '") + id + "', name: '" + name + "', description: 'd', category: 'Interface'"
           + ", actions: [{type: 'defaults', domain: 'com.example.game', key: '" + key
           + "', value: true, absentMeans: false}, {type: 'restart', process: 'Dock'}]}";
}

// Both tweaks write to one domain but under different keys, so applying or reverting one leaves
// the other's value alone.
const QByteArray kTwoTweaks = "[" + defaultsTweak("a", "Tweak A", "hud") + ","
                              + defaultsTweak("b", "Tweak B", "vsync") + "]";

class CommandLine : public ::testing::Test
{
protected:
    // Runs even when an ASSERT has ended the test early. Otherwise the next test would load this
    // test's catalog where it expects the shipped one.
    void TearDown() override { qunsetenv("ZORVEK_CATALOG"); }
};

} // namespace

// Runs the shipped catalog on four kinds of Mac. The expected tweak lines are not written out but
// taken from an engine in this process, so the test holds when the catalog changes.
TEST_F(CommandLine, StatusOnAFreshMac)
{
    struct Case { QString machine; QString profile; };
    const QList<Case> cases = {
        {"laptop", "Mac15,6 · Apple M3 Pro · 18 GB · macOS 14.6.1 · laptop · Apple silicon"},
        {"intel-desktop", "iMac20,1 · Intel(R) Core(TM) i7-10700K CPU @ 3.80GHz · 32 GB · macOS 14.6.1 · desktop · Intel"},
        {"silicon-desktop", "Mac14,13 · Apple M2 Max · 32 GB · macOS 14.5.0 · desktop · Apple silicon"},
        {"intel-laptop", "MacBookPro16,1 · Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz · 16 GB · macOS 14.6.1 · laptop · Intel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine.toStdString());
        SimMac mac(c.machine);
        const Outcome r = zorvek({"--status"});
        EXPECT_EQ(r.status, 0);
        // Ends the test before the fixed indexes below could run past the end of a short output.
        ASSERT_GT(r.lines.size(), 6);
        EXPECT_EQ(r.lines[0], "Zorvek for Mac: status (read-only)");
        EXPECT_EQ(r.lines[1], c.profile);
        EXPECT_TRUE(r.lines[2].startsWith("pmset settings: "));
        EXPECT_TRUE(r.lines[2].contains("displaysleep, "));
        EXPECT_EQ(r.lines[3], "");

        const TweakEngine engine;
        const qsizetype n = engine.tweaks().size();
        // Four heading lines, one line for each tweak, a blank line and the count: 50 tweaks would
        // give 56 lines.
        ASSERT_EQ(r.lines.size(), 4 + n + 2);
        for (qsizetype i = 0; i < n; ++i) {
            const QString &line = r.lines[4 + i];
            EXPECT_TRUE(line.startsWith("[ ON ] ") || line.startsWith("[ off] ") || line.startsWith("[ -- ] "))
                << line.toStdString();
            // The marker takes 7 characters, then comes the id, cut or padded to 26, and a space.
            // Hence 27 characters from position 7, compared with the first 26 of the id.
            EXPECT_EQ(line.mid(7, 27).trimmed(), engine.tweaks()[i]->id().left(26));
        }
        // Plugged in, a laptop still has its battery's settings: every battery-only tweak fits.
        if (mac.state("machine").value("laptop").toBool()) {
            for (const char *id : {"battery-low-power", "battery-full-brightness"}) {
                // Both ids fit the column uncut (17 and 23 characters), so the trimmed column can
                // be compared with the whole id.
                const auto line = std::find_if(r.lines.cbegin(), r.lines.cend(),
                                               [&](const QString &l) { return l.mid(7, 27).trimmed() == id; });
                ASSERT_NE(line, r.lines.cend()) << id;
                EXPECT_TRUE(line->startsWith("[ off] ")) << line->toStdString();
            }
        }
        EXPECT_EQ(r.lines[4 + n], "");
        EXPECT_EQ(r.lines[5 + n], QString::number(n) + " tweaks loaded");

        // Read-only: no tool ran as root, and defaults only read.
        for (const QJsonObject &run : mac.log())
            EXPECT_FALSE(run.value("root").toBool());
        // The prefix also admits `read-type`, which changes nothing either.
        for (const QStringList &args : mac.runsOf("defaults"))
            EXPECT_TRUE(args.value(0).startsWith("read")) << args.join(' ').toStdString();
    }
}

// Pins the exact text of four kinds of line: an id too long for its column, a short one, a tweak
// that does not fit this Mac, and a tweak without any state to show.
TEST_F(CommandLine, StatusLinesOfOneCatalog)
{
    SimMac mac;
    // The seeded Dock holds "genie". With "scale" stored, the `desk` tweak has its wanted value
    // already, and the test shows that being unfit still wins over being applied.
    mac.tool("defaults", {"write", "com.apple.dock", "mineffect", "-string", "scale"});
    // This id has 30 characters. The column keeps the 26 letters and drops "0123".
    writeCatalog(mac, "[" + defaultsTweak("abcdefghijklmnopqrstuvwxyz0123", "Long", "hud") + ","
                          + defaultsTweak("abc", "Short", "hud") + ","
                          + "{id: 'desk', name: 'Desk', description: 'd', category: 'Power', requires: ['desktop'],"
                            " actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'mineffect', value: 'scale'}]},"
                          + "{id: 'dock', name: 'Dock', description: 'd', category: 'Interface',"
                            " actions: [{type: 'restart', process: 'Dock'}]}]");
    const Outcome r = zorvek({"--status"});
    EXPECT_EQ(r.status, 0);
    // The first four lines describe the Mac and are left out. A tweak with only a restart counts
    // as on, and its line ends right after the padded id and the space.
    EXPECT_EQ(r.lines.mid(4), QStringList({
        "[ off] abcdefghijklmnopqrstuvwxyz com.example.game › hud=(not set)",
        "[ off] abc                        com.example.game › hud=(not set)",
        "[ -- ] desk                       com.apple.dock › mineffect=scale  (Only for desktop Macs.)",
        "[ ON ] dock                       ",
        "",
        "4 tweaks loaded",
    }));

    // With no tweaks, the blank line after the heading and the one before the count stand next to
    // each other.
    writeCatalog(mac, "[]");
    EXPECT_EQ(zorvek({"--status"}).lines.mid(3), QStringList({"", "", "0 tweaks loaded"}));
}

// If lines were printed as their readings finish, they would come out roughly reversed. The test
// compares them with the catalog's order.
TEST_F(CommandLine, StatusReadsTweaksSideBySideInCatalogOrder)
{
    // The first tweaks take longest to read, so their readings end last.
    SimMac mac;
    QByteArray catalog = "[";
    for (int i = 0; i < 12; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The delay is 2 * (12 - i) hundredths of a second: 0.24 for the first tweak, 0.02 for the
        // last. Without the padding to two digits the last would be "0.2", ten times too long.
        // `test -e` comes after the sleep, so its exit status decides whether the tweak is on.
        catalog += "{id: 's" + n + "', name: 'S" + n + "', description: 'd', category: 'Gaming', actions: ["
                   "{type: 'shell', apply: 'touch " + mac.tempDir().toUtf8() + "/" + n + "', check: 'sleep 0."
                   + QByteArray::number(2 * (12 - i)).rightJustified(2, '0') + "; test -e " + mac.tempDir().toUtf8()
                   + "/" + n + "'}]},";
        // Creates the files of tweaks 0, 3, 6 and 9, which therefore read as on.
        if (i % 3 == 0)
            QFile(mac.tempDir() + "/" + n).open(QIODevice::WriteOnly);
    }
    // Each entry ends in a comma, so one stands before the closing bracket. The test relies on the
    // catalog's syntax accepting it.
    writeCatalog(mac, catalog + "]");
    QStringList expected;
    for (int i = 0; i < 12; ++i) {
        // The status line names a shell action by its apply command, not by the command that
        // checks it.
        const QString check = QStringLiteral("touch %1/%2").arg(mac.tempDir()).arg(i);
        // A command of 60 characters is shown whole. One of 61 is cut to 60 and gets an ellipsis.
        // The temporary folder's length can vary, so the cut is worked out here.
        const QString target = check.size() <= 60 ? check : check.left(60) + QStringLiteral("\u2026");
        expected << (i % 3 == 0 ? "[ ON ] " : "[ off] ") + QStringLiteral("s%1").arg(i).leftJustified(26) + " "
                        + target + (i % 3 == 0 ? "=On" : "=Off");
    }
    EXPECT_EQ(zorvek({"--status"}).lines.mid(4, 12), expected);
}

namespace {

// The shipped catalog on one machine: the report runs exactly the tools that reading
// the profile and then every tweak one after another runs, and prints what that
// reading shows.
void expectStatusRunsAsInOrder(const QString &machine)
{
    // Reads everything in this process first and keeps both the tool runs and the lines, then
    // starts the program on the same Mac and compares. The two sets of runs are told apart by the
    // parent process id in the log.
    SimMac mac(machine);
    const auto runsOf = [&](qint64 parent) {
        QStringList runs;
        for (const QJsonObject &o : mac.log())
            if (o.value("ppid").toInteger() == parent)
                runs << o.value("path").toString() + " " + QJsonDocument(o.value("args").toArray()).toJson(QJsonDocument::Compact);
        // The program reads tweaks side by side, so the order of its runs can differ each time.
        // Sorting removes the order but keeps duplicates: a tool run twice in one list must be
        // there twice in the other.
        runs.sort();
        return runs;
    };

    const SystemProfile profile = SystemProfile::detect();
    const TweakEngine engine;
    QStringList lines;
    for (const TweakPtr &t : engine.tweaks()) {
        // Unfit tweaks are read as well, here and in the loop over the actions below, so the
        // program is expected to run their tools too.
        const bool applied = engine.isApplied(*t);
        const bool unfit = profile.unfitReason(t->def().requires_).has_value();
        QStringList states;
        for (const ActionPtr &a : t->actions())
            if (a->hasState())
                states << a->target() + "=" + a->show(a->capture());
        // Unfit is tested first, so an unfit tweak shows "[ -- ]" even when its value is already
        // in place.
        lines << (unfit ? "[ -- ] " : applied ? "[ ON ] " : "[ off] ") + t->id().left(26).leftJustified(26) + " "
                     + states.join("; ");
    }
    const QStringList inOrder = runsOf(QCoreApplication::applicationPid());
    mac.clearLog();

    QProcess p;
    p.start(QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), {"--status"});
    ASSERT_TRUE(p.waitForStarted());
    // Taken before waiting for the end, because QProcess no longer gives the id once the process
    // has finished.
    const qint64 pid = p.processId();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList report = runsOf(pid);
    EXPECT_EQ(report.size(), inOrder.size());
    EXPECT_EQ(report, inOrder);

    const QStringList printed = QString::fromUtf8(p.readAllStandardOutput()).split('\n').mid(4, lines.size());
    ASSERT_EQ(printed.size(), lines.size());
    // Only the beginning is compared, since an unfit tweak's line goes on with the reason in
    // brackets.
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(printed[i].startsWith(lines[i])) << printed[i].toStdString();
}

} // namespace

TEST_F(CommandLine, StatusRunsTheToolsOfReadingInOrderOnALaptop)
{
    expectStatusRunsAsInOrder("laptop");
}

TEST_F(CommandLine, StatusRunsTheToolsOfReadingInOrderOnAnIntelDesktop)
{
    expectStatusRunsAsInOrder("intel-desktop");
}

TEST_F(CommandLine, ApplyAndRevertADefaultsTweak)
{
    SimMac mac;
    writeCatalog(mac, kTwoTweaks);
    Outcome r = zorvek({"--apply", "a"});
    EXPECT_EQ(r.status, 0);
    // The catalog says `true`, but `defaults` shows a boolean as 1, and so does the program.
    EXPECT_EQ(r.lines, QStringList({"Applied Tweak A: ok", "  com.example.game › hud: (not set) → 1",
                                    "  applied now: true, backup kept: true"}));
    EXPECT_EQ(mac.defaultsRead("com.example.game", "hud"), "1");
    // The catalog's restart action ran once, for the Dock.
    EXPECT_EQ(mac.runsOf("killall"), QList<QStringList>({{"Dock"}}));
    QList<ChangeEntry> history = ChangeHistory(mac.dataDir()).entries();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].kind, "Applied");
    EXPECT_EQ(history[0].tweakId, "a");

    r = zorvek({"--revert", "a"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, QStringList({"Reverted Tweak A: ok", "  com.example.game › hud: 1 → (not set)",
                                    "  applied now: false, backup kept: false"}));
    // The key did not exist before the tweak, so reverting deletes it and reading it fails.
    // Storing false would not restore the earlier state.
    EXPECT_EQ(mac.tool("defaults", {"read", "com.example.game", "hud"}).status, 1);
    history = ChangeHistory(mac.dataDir()).entries();
    ASSERT_EQ(history.size(), 2);
    // The newest entry comes first, so the revert is at index 0 and the earlier apply has moved to
    // index 1.
    EXPECT_EQ(history[0].kind, "Reverted");
}

TEST_F(CommandLine, ARevertThatCannotBeRecordedSaysSo)
{
    SimMac mac;
    const QString flag = mac.tempDir() + QStringLiteral("/flag");
    // arg() replaces every %1, so the apply, undo and check commands all name the same file.
    writeCatalog(mac, QStringLiteral("[{id: 'flag', name: 'Flag', description: 'd', category: 'Interface', actions: ["
                                     "{type: 'shell', apply: 'touch %1', undo: 'rm -f %1', check: 'test -e %1'}]}]")
                          .arg(flag)
                          .toUtf8());
    ASSERT_EQ(zorvek({"--apply", "flag"}).status, 0);
    ASSERT_TRUE(QFile::exists(flag));

    // No file of the process may grow: the data folder cannot be written, even as root,
    // while the shell commands, which write nothing, still run.
    QProcess p;
    // Beyond the size limit a write raises SIGXFSZ, which would end the process. An ignored signal
    // stays ignored across exec, so the write fails with an error that the program can report.
    // "$0" is the program's path and "$@" its arguments. Its output goes to a pipe, which the
    // limit does not touch.
    p.start(QStringLiteral("/bin/sh"), {"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" \"$@\"", ZORVEK_BIN_DIR "/zorvek",
                                        "--revert", "flag"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n');
    // The undo itself worked, as the first line says, yet the exit status is 1 because the result
    // could not be saved.
    EXPECT_EQ(p.exitCode(), 1);
    const QString target = QStringLiteral("touch ") + flag;
    // The target is shown as the apply command, cut after 60 characters. The backup is still there
    // because removing it also needs a write.
    EXPECT_EQ(lines, QStringList({"Reverted Flag: ok", "  " + target.left(60) + (target.size() > 60 ? "\u2026" : "") + ": On \u2192 Off",
                                  "  not recorded: The saved settings could not be removed from " + mac.dataDir()
                                      + "/backup.json. The change could not be written to " + mac.dataDir()
                                      + "/history.json.",
                                  "  applied now: false, backup kept: true"}));
    EXPECT_FALSE(QFile::exists(flag));
    // The history still holds just the entry from applying.
    EXPECT_EQ(ChangeHistory(mac.dataDir()).entries().size(), 1);

    // Once the folder can be written again, the next revert records as usual.
    const Outcome again = zorvek({"--revert", "flag"});
    // The kept backup lets the revert run a second time. `rm -f` succeeds although the file is
    // already gone, so this run reports no error.
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.lines.value(0), "Reverted Flag: ok");
    EXPECT_EQ(again.lines.last(), "  applied now: false, backup kept: false");
    EXPECT_EQ(ChangeHistory(mac.dataDir()).entries().size(), 2);
}

TEST_F(CommandLine, ApplyAShippedDefaultsTweak)
{
    SimMac mac;
    const TweakEngine engine;
    TweakPtr pick;
    for (const TweakPtr &t : engine.tweaks()) {
        // Stateless actions such as a restart are allowed, while each action with a state must
        // have a "domain › key" target. The check for an empty list is needed because all_of is
        // true for one.
        const bool plain = !t->needsAdmin() && !t->actions().isEmpty()
                           && std::all_of(t->actions().cbegin(), t->actions().cend(), [](const ActionPtr &a) {
                                  return !a->hasState() || a->target().contains(" › ");
                              });
        // A tweak that is already on would prove nothing. This also passes over tweaks made only
        // of restarts, which count as applied.
        if (plain && !engine.isApplied(*t)) {
            pick = t;
            break;
        }
    }
    ASSERT_TRUE(pick) << "the shipped catalog has no user-defaults tweak";
    const Outcome r = zorvek({"--apply", pick->id()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines.value(0), "Applied " + pick->def().name + ": ok");
    EXPECT_EQ(r.lines.last(), "  applied now: true, backup kept: true");
    // A new engine reads the Mac afresh, independently of the program's own report.
    EXPECT_TRUE(TweakEngine().isApplied(*pick));
}

TEST_F(CommandLine, FailuresAndTheirExitStatuses)
{
    struct Case
    {
        const char *what;
        QByteArray catalog; // empty: the shipped one
        QStringList args;
        // 2 when no tweak has the id, 1 when the catalog cannot load or an action fails. A failing
        // command's own status, 3 in the last case, appears only in the text.
        int status;
        QString first;      // the first line, or its beginning when `prefix`
        bool prefix = false;
    };
    const QList<Case> cases = {
        {"unknown id", {}, {"--apply", "nope"}, 2, "No tweak 'nope'."},
        {"unknown id to revert", {}, {"--revert", "nope"}, 2, "No tweak 'nope'."},
        {"shell characters are only an id", {}, {"--apply", "x'; touch pwned; echo \"$(id)\" `id` |"}, 2,
         "No tweak 'x'; touch pwned; echo \"$(id)\" `id` |'."},
        {"syntax error", "[\n  {id: 'a',,}\n]", {"--apply", "a"}, 1,
         "Could not load the catalog: CatalogError: Syntax error at line 2", true},
        {"wrong type", "[{id: 1, name: 'n', description: 'd', category: 'c', actions: []}]", {"--revert", "a"}, 1,
         "Could not load the catalog: CatalogError: ", true},
        {"unknown action", "[{id: 'a', name: 'n', description: 'd', category: 'c', actions: [{type: 'Bogus'}]}]",
         {"--apply", "a"}, 1, "Could not load the catalog: ZorError.definition: unknown action type 'Bogus'"},
        {"failed command",
         "[{id: 'a', name: 'Fails', description: 'd', category: 'c',"
         " actions: [{type: 'shell', apply: 'exit 3', check: 'exit 1'}]}]",
         {"--apply", "a"}, 1, "Applied Fails: /bin/sh -c exit 3 failed (3)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimMac mac;
        if (!c.catalog.isEmpty())
            writeCatalog(mac, c.catalog);
        const Outcome r = zorvek(c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.prefix) {
            EXPECT_TRUE(r.lines.value(0).startsWith(c.first)) << r.lines.value(0).toStdString();
        } else if (c.first.endsWith(' ')) {
            EXPECT_TRUE(r.lines.value(0).startsWith(c.first)) << r.lines.value(0).toStdString();
        } else {
            EXPECT_EQ(r.lines.value(0), c.first);
        }
        // The hostile-looking id contains `touch pwned`, which would leave this file behind if the
        // id ever reached a shell.
        EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
        if (c.status == 2) { // an id is looked up, never run
            EXPECT_TRUE(mac.runsOf("sh").isEmpty());
        }
        // TearDown runs once after all the cases, so the variable is cleared here for a following
        // case that wants the shipped catalog.
        qunsetenv("ZORVEK_CATALOG");
    }
}

// The refusal has to come before anything happens: no setting written, no administrator prompt, no
// history entry and no backup file. Both modes print the same single line.
TEST_F(CommandLine, ATweakForAnotherKindOfMacIsNeitherAppliedNorReverted)
{
    struct Case { QString machine; QString id; QString line; };
    const QList<Case> cases = {
        {"intel-desktop", "hibernation-off",
         "Don't write memory to disk when sleeping is not for this Mac: Only for MacBooks. Nothing was changed."},
        {"silicon-desktop", "gpu-discrete",
         "Always use the dedicated GPU is not for this Mac: Only for Intel Macs. Nothing was changed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine.toStdString());
        SimMac mac(c.machine);
        // A desktop's own hibernation setting reads as the laptop tweak's value.
        const QString before = mac.tool("pmset", {"-g"}).out;
        for (const char *mode : {"--apply", "--revert"}) {
            SCOPED_TRACE(mode);
            const Outcome r = zorvek({mode, c.id});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.lines, QStringList{c.line});
        }
        EXPECT_EQ(mac.tool("pmset", {"-g"}).out, before);
        for (const QStringList &args : mac.runsOf("pmset"))
            EXPECT_TRUE(args.value(0).startsWith("-g")) << args.join(' ').toStdString();
        EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 0);
        EXPECT_TRUE(ChangeHistory(mac.dataDir()).entries().isEmpty());
        EXPECT_FALSE(QFile::exists(mac.dataDir() + "/backup.json"));
    }
}

TEST_F(CommandLine, ARevertWhoseToolFailsSaysSoAndKeepsTheBackup)
{
    SimMac mac;
    writeCatalog(mac, kTwoTweaks);
    ASSERT_EQ(zorvek({"--apply", "a"}).status, 0);
    mac.replaceProgram("/usr/bin/defaults", "if [ \"$1\" = delete ]; then echo 'Cannot delete hud' >&2; exit 1; fi\n"
                                            "exec '" ZORVEK_MACSIM "' defaults \"$@\"");
    const Outcome r = zorvek({"--revert", "a"});
    EXPECT_EQ(r.status, 1);
    // The tool's error text becomes the result. The value stays 1 on both sides of the arrow, and
    // the backup remains for another attempt.
    EXPECT_EQ(r.lines, QStringList({"Reverted Tweak A: Cannot delete hud", "  com.example.game \u203A hud: 1 \u2192 1",
                                    "  applied now: true, backup kept: true"}));
    const QList<ChangeEntry> history = ChangeHistory(mac.dataDir()).entries();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].kind, "Reverted");
    EXPECT_EQ(history[0].error, QString("Cannot delete hud"));
}

TEST_F(CommandLine, AStoreThatCannotBeReadIsToldOnStandardErrorOnce)
{
    SimMac mac;
    writeCatalog(mac, kTwoTweaks);
    ASSERT_EQ(zorvek({"--apply", "a"}).status, 0);
    for (const char *name : {"/backup.json", "/history.json"}) {
        // ReadWrite keeps the contents on opening, where WriteOnly alone would empty the file.
        // Half of the JSON text lacks its closing brackets and cannot be parsed.
        QFile f(mac.dataDir() + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    // Standard error may carry other lines too, so just the messages about the stores are kept.
    const auto told = [](const Outcome &r) {
        QStringList notes;
        for (const QString &n : r.notes)
            if (n.startsWith("Zorvek's "))
                notes << n;
        return notes;
    };
    const Outcome status = zorvek({"--status"});
    EXPECT_EQ(status.status, 0);
    EXPECT_EQ(status.lines.value(0), "Zorvek for Mac: status (read-only)");
    // The end of the set-aside name is not known beforehand, so the files are found by pattern and
    // their names used in the expected messages.
    const QStringList backups = QDir(mac.dataDir()).entryList({"backup.json.corrupt-*"});
    const QStringList histories = QDir(mac.dataDir()).entryList({"history.json.corrupt-*"});
    ASSERT_EQ(backups.size(), 1);
    ASSERT_EQ(histories.size(), 1);
    EXPECT_EQ(told(status),
              QStringList({"Zorvek's saved settings (backup.json) could not be read, so it was set aside as "
                               + mac.dataDir() + "/" + backups[0] + ".",
                           "Zorvek's change history (history.json) could not be read, so it was set aside as "
                               + mac.dataDir() + "/" + histories[0] + "."}));
    // The spoilt files have been moved away, and a store that does not exist is no error, so the
    // second run stays silent.
    EXPECT_TRUE(told(zorvek({"--status"})).isEmpty()) << "set aside once, told once";

    // A store spoilt between two runs is told by the run that finds it.
    QFile f(mac.dataDir() + "/backup.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{");
    // `f` lives until the end of the test, so it must be closed here for the program to find the
    // new contents.
    f.close();
    const Outcome apply = zorvek({"--apply", "b"});
    EXPECT_EQ(apply.status, 0);
    // Only the backup was spoilt this time, so there is one message, and the tweak is still
    // applied.
    ASSERT_EQ(told(apply).size(), 1);
    EXPECT_TRUE(told(apply)[0].startsWith("Zorvek's saved settings (backup.json) could not be read"));
}

TEST_F(CommandLine, CatalogThatCannotLoad)
{
    SimMac mac;
    const QString path = writeCatalog(mac, "[{id: 'a'}]");
    Outcome r = zorvek({"--status"});
    // A status report succeeds even without a usable catalog: the error takes the place of the
    // tweak lines. Applying from such a catalog exits with 1, as shown below.
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 5);
    EXPECT_EQ(r.lines[0], "Zorvek for Mac: status (read-only)");
    EXPECT_EQ(r.lines[3], "");
    EXPECT_TRUE(r.lines[4].startsWith("Could not load the catalog: CatalogError: ")) << r.lines[4].toStdString();
    EXPECT_TRUE(r.lines[4].contains("name")) << r.lines[4].toStdString();

    // The variable still names the deleted file, so the error is expected to give its path.
    QFile::remove(path);
    r = zorvek({"--apply", "a"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.lines.value(0).contains(path)) << r.lines.value(0).toStdString();
}

TEST_F(CommandLine, SwitchesAreTriedInTheirOrder)
{
    int argc = 1;
    char name[] = "app_tests";
    char *argv[] = {name};
    // The local server below needs this thread's event dispatcher, which the application object
    // creates. argc and argv are locals declared before it because Qt keeps referring to them.
    QCoreApplication app(argc, argv);
    // The graphical application prints nothing: it shows as the "reopen" it hands
    // to the copy already running, which this test plays. The snapshots show as
    // their folder, made at once, long before the first picture.
    const QString gui = "(reopens the running copy)";
    // Like `gui`, this is not text that the program prints but a marker that picks the way a case
    // is checked.
    const QString snapshot = "(makes the snapshot folder)";
    const QString status = "Zorvek for Mac: status (read-only)";
    struct Case { QStringList args; QString first; };
    // The cases pin down this order: --status, --apply, --revert, then --diagnose, which in turn
    // goes before --ask. The guide also goes before --diagnose. A switch that lacks its value is
    // passed over: `--revert a --apply` reverts, and `--ask` alone opens the application. Names
    // must match exactly, so `--STATUS` and `--apply=a` are no switches, and of two --apply the
    // first counts.
    const QList<Case> cases = {
        {{}, gui},
        {{"hello"}, gui},
        {{"--STATUS"}, gui},
        {{"--apply=a"}, gui},
        {{"--snapshot"}, gui},
        {{"--render-dmg-guide"}, gui},
        {{"--status", "--apply", "a"}, status},
        {{"--apply", "--status"}, status},
        {{"--revert", "a", "--apply", "b"}, "Applied Tweak B: ok"},
        {{"--revert", "a", "--apply"}, "Reverted Tweak A: ok"},
        {{"--apply", "a", "--apply", "b"}, "Applied Tweak A: ok"},
        {{"--diagnose", "--revert", "b"}, "Reverted Tweak B: ok"},
        {{"--ask", "--diagnose"}, "Sensors: "},
        // The guide is written to a file named "--diagnose".
        {{"--render-dmg-guide", "--diagnose"}, "--diagnose"},
        {{"--apply", "a", "--ask", "how fast is this Mac?"}, "Applied Tweak A: ok"},
        {{"--ask"}, gui},
        {{"--snapshot", "shots", "--ask"}, snapshot},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        SimMac mac;
        writeCatalog(mac, kTwoTweaks);
        // The diagnosis's update check goes to a closed port on this machine.
        mac.tool("defaults", {"write", "dev.zorvek.mac", "updateFeed", "-string", "http://127.0.0.1:9/"});
        if (c.first == snapshot) {
            QProcess p;
            p.setProcessEnvironment(drawingEnvironment());
            // "shots" is a relative path, so the folder appears in the simulated Mac's temporary
            // directory.
            p.setWorkingDirectory(mac.tempDir());
            p.start(QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), c.args);
            QElapsedTimer t;
            t.start();
            // The folder alone proves which switch won, so the test looks for it every 20 ms, for
            // up to 30 seconds, and does not wait for the pictures.
            while (!QFile::exists(mac.tempDir() + "/shots") && t.elapsed() < 30000)
                QThread::msleep(20);
            EXPECT_TRUE(QFile::exists(mac.tempDir() + "/shots"));
            p.kill();
            // Waits until the killed process is really gone, before the simulated Mac it uses is
            // destroyed at the end of this round.
            p.waitForFinished();
            continue;
        }
        QLocalServer running;
        if (c.first == gui) {
            // Must be listening before the program starts. Otherwise the program would find no
            // running copy to hand over to.
            ASSERT_TRUE(running.listen(ZorvekApp::instanceName()));
        }
        // The drawing environment is needed only when the guide is really drawn. Without a file
        // name the switch leads to the application instead.
        const Outcome r = zorvek(c.args, mac.tempDir(), c.args.contains("--render-dmg-guide") && c.first != gui);
        EXPECT_EQ(r.status, 0);
        if (c.first == gui) {
            EXPECT_EQ(r.lines, QStringList({""}));
            // The program has already ended here. Its connection waits in the server's queue, and
            // what it sent can still be read.
            ASSERT_TRUE(running.waitForNewConnection(5000));
            QLocalSocket *peer = running.nextPendingConnection();
            peer->waitForReadyRead(5000);
            EXPECT_EQ(peer->readAll(), "reopen\n");
        } else if (c.first.endsWith(' ')) {
            // An expected text that ends in a space, here "Sensors: ", is just the beginning of a
            // line whose rest varies.
            EXPECT_TRUE(r.lines.value(0).startsWith(c.first)) << r.lines.value(0).toStdString();
        } else {
            EXPECT_EQ(r.lines.value(0), c.first);
        }
        if (c.first == status || c.first == gui) {
            // Shows that an --apply given along with --status did nothing, and that a malformed
            // one such as `--apply=a` changed nothing either.
            EXPECT_TRUE(ChangeHistory(mac.dataDir()).entries().isEmpty());
        }
    }
}
