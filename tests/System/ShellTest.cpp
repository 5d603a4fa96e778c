/*
 * Runs real child processes and checks what comes back from them: status, trimmed text of both
 * streams, and no waiting on pipes others hold. The administrator tests go through a simulated
 * osascript, whose recorded runs and stored state show how many prompts appeared and which
 * commands took effect. A failure there arrives as a ZorError instead of a status.
 */
#include "System/Shell.h"
#include "System/ZorError.h"

#include "support/SimMac.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <csignal>

TEST(Shell, MissingProgramGivesStatusMinusOne)
{
    const ShellResult r = Shell::run("/no/such/program", {"x"});
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());
}

TEST(Shell, OutputIsTrimmedAndInnerLinesStay)
{
    SimMac mac;
    // Spaces and line ends go at both ends of each stream, but the line break between the words
    // stays. The status is the shell's own 3.
    const ShellResult r = Shell::run("/bin/sh", {"-c", "printf '  one\\ntwo  \\n\\n'; printf ' e \\n' >&2; exit 3"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out.toStdString(), "one\ntwo");
    EXPECT_EQ(r.err.toStdString(), "e");
}

TEST(Shell, InvalidUtf8BecomesReplacementCharacters)
{
    SimMac mac;
    const ShellResult r = Shell::run("/bin/sh", {"-c", "printf 'a\\377b'"});
    // Octal 377 is the byte FF, which UTF-8 never uses. The literal is split because the b would
    // otherwise be read as another hex digit of the escape.
    EXPECT_EQ(r.out, QString::fromUtf8("a\xEF\xBF\xBD" "b"));
}

// Both pipes have to be drained together. A reader that waited for stdout to end first would leave
// the child stuck on a full stderr.
TEST(Shell, FloodingOnePipeNeverBlocks)
{
    SimMac mac;
    // 1 MB to stderr before anything reaches stdout: far more than a pipe holds.
    const ShellResult r = Shell::run(
        "/bin/sh", {"-c", "head -c 1048576 /dev/zero | tr '\\0' e >&2; head -c 262144 /dev/zero | tr '\\0' o"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.size(), 1048576);
    EXPECT_EQ(r.out.size(), 262144);
}

TEST(Shell, ReturnsWhenTheChildEndsThoughAnotherProcessHoldsItsPipes)
{
    SimMac mac;
    // The background sleep keeps copies of both pipes open after the shell has ended.
    const ShellResult r = Shell::run("/bin/sh", {"-c", "sleep 60 & echo $!; echo gone >&2"});
    const pid_t holder = pid_t(r.out.toInt());
    // This must stop the test: kill with 0 or a negative number would signal a whole group of
    // processes.
    ASSERT_GT(holder, 0);
    // Signal 0 sends nothing and only asks whether the process exists. If the sleep is still
    // there, run came back before its 60 seconds were over.
    EXPECT_EQ(::kill(holder, 0), 0) << "run waited for the process holding the pipes";
    ::kill(holder, SIGKILL);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.toStdString(), "gone");
}

TEST(Shell, SimulatedMacNeverRunsThisMachinesTools)
{
    SimMac mac;
    QFile::remove(mac.path("/usr/sbin/sysctl"));
    // Debian has /usr/sbin/sysctl; under a simulated Mac only the simulated one may run.
    EXPECT_EQ(Shell::run("/usr/sbin/sysctl", {"-n", "hw.model"}).status, -1);
}

TEST(ShellAdmin, EmptyListShowsNoPrompt)
{
    SimMac mac;
    Shell::runAsAdmin({});
    EXPECT_TRUE(mac.runsOf("osascript").isEmpty());
}

TEST(ShellAdmin, QuotesAndBackslashesReachTheShellUnchanged)
{
    SimMac mac;
    const QString file = mac.tempDir() + "/out.txt";
    const QString text = R"(say "hi" \n back\\slash 'single' $HOME)";
    // The text travels as an argument, so the inner shell does not expand it. A change in the file
    // can then only come from the quoting on the way there.
    Shell::runAsAdmin({Command{{"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", text, file}, true}});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), text);
    EXPECT_EQ(mac.runsOf("osascript").size(), 1);
}

TEST(ShellAdmin, OnePromptRunsTheWholeListAsRoot)
{
    SimMac mac;
    Shell::runAsAdmin({Command{{"/usr/bin/pmset", "-a", "displaysleep", "15"}, true},
                       Command{{"/usr/sbin/sysctl", "-w", "kern.maxfiles=524288"}, true}});
    EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 1);
    EXPECT_EQ(mac.tool("sysctl", {"-n", "kern.maxfiles"}).out, "524288");
    EXPECT_NE(mac.tool("pmset", {"-g"}).out.indexOf(" displaysleep         15"), -1);
}

TEST(ShellAdmin, CancelledPromptHasItsExactMessage)
{
    SimMac mac;
    mac.updateState("admin", [](QJsonObject &s) { s["prompt"] = "cancel"; });
    try {
        Shell::runAsAdmin({Command{{"/usr/bin/true"}, true}});
        // Reached only when nothing was thrown; without it a call that succeeds would pass the
        // test.
        FAIL() << "no error";
    } catch (const ZorError &e) {
        EXPECT_EQ(e.kind(), ZorError::Kind::Admin);
        EXPECT_EQ(e.description().toStdString(), "Cancelled: no administrator password was given.");
    }
}

TEST(ShellAdmin, FailingCommandStopsTheScriptWithItsErrorOutput)
{
    SimMac mac;
    const QString marker = mac.tempDir() + "/after";
    try {
        Shell::runAsAdmin({Command{{"/bin/sh", "-c", "echo broken >&2; exit 4"}, true},
                           Command{{"/usr/bin/touch", marker}, true}});
        FAIL() << "no error";
    } catch (const ZorError &e) {
        // The message joins what the command wrote to stderr with its exit status, here broken and
        // 4.
        EXPECT_TRUE(e.message().contains("execution error: broken (4)")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(ShellAdmin, IgnoredFailureDoesNotStopTheScript)
{
    SimMac mac;
    const QString marker = mac.tempDir() + "/after";
    // The third field lets this command fail without ending the script, so the touch after it
    // still runs.
    Shell::runAsAdmin({Command{{"/bin/sh", "-c", "exit 1"}, true, true},
                       Command{{"/usr/bin/touch", marker}, true}});
    EXPECT_TRUE(QFile::exists(marker));
}
