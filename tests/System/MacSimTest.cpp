/*
 * Runs the simulated Mac's command line tools and compares their output, exit codes and stored
 * state with exact macOS texts. The tests build their own SimMac and mostly go through mac.tool(),
 * whose result carries status, out and err without the final line break; a trailing true runs the
 * tool as root. State outlives a single run in named JSON documents, which state() reads and
 * updateState() changes directly, so one run's write is what the next run sees. Two tests start
 * processes themselves, because they need control over the environment or several runs at once.
 */
#include "support/SimMac.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(MacSimDefaults, TypedValuesReadBackAsMacOSPrintsThem)
{
    SimMac mac;
    struct Case { QStringList write; QString read; QString type; };
    // The expected text is what a single-key read prints. "NO" counts as false, a float of 2
    // prints without a decimal point yet keeps its type, and in an array "en-GB" is quoted for its
    // hyphen while "de" stays bare.
    const QList<Case> cases = {
        {{"-bool", "true"}, "1", "boolean"},
        {{"-bool", "NO"}, "0", "boolean"},
        {{"-int", "48"}, "48", "integer"},
        {{"-float", "0.25"}, "0.25", "float"},
        {{"-float", "2"}, "2", "float"},
        {{"-string", "left side"}, "left side", "string"},
        {{"-array", "en-GB", "de"}, "(\n    \"en-GB\",\n    de\n)", "array"},
    };
    for (const Case &c : cases) {
        // The cases share one key, each write replacing the value and type before it. A failed
        // write must stop the test, or the reads below would see the previous case's value.
        ASSERT_EQ(mac.tool("defaults", QStringList{"write", "com.example.t", "k"} + c.write).status, 0);
        EXPECT_EQ(mac.defaultsRead("com.example.t", "k"), c.read) << c.write.join(' ').toStdString();
        EXPECT_EQ(mac.tool("defaults", {"read-type", "com.example.t", "k"}).out, "Type is " + c.type);
    }
}

TEST(MacSimDefaults, WholeDomainUsesTheOldStyleLayout)
{
    SimMac mac;
    mac.tool("defaults", {"write", "com.example.d", "autohide", "-bool", "true"});
    mac.tool("defaults", {"write", "com.example.d", "autohide-delay", "-float", "0.15"});
    // With no elements after -array, an empty array is stored, and it still prints its two
    // brackets below.
    mac.tool("defaults", {"write", "com.example.d", "recent-apps", "-array"});
    // A value given without a type flag is parsed as property list text, so this becomes an array
    // holding a dictionary and not a string.
    mac.tool("defaults", {"write", "com.example.d", "tiles", "(\n{ GUID = 17; label = Safari; }\n)"});
    // The float is quoted here, although a read of one key prints it bare. The indentation is
    // uneven and must match exactly: the dictionary's opening brace sits 16 spaces in, its members
    // 12 and its closing brace 8.
    EXPECT_EQ(mac.tool("defaults", {"read", "com.example.d"}).out.toStdString(),
              "{\n"
              "    autohide = 1;\n"
              "    \"autohide-delay\" = \"0.15\";\n"
              "    \"recent-apps\" =     (\n"
              "    );\n"
              "    tiles =     (\n"
              "                {\n"
              "            GUID = 17;\n"
              "            label = Safari;\n"
              "        }\n"
              "    );\n"
              "}");
}

TEST(MacSimDefaults, ErrorsFollowMacOS)
{
    SimMac mac;
    ShellResult r = mac.tool("defaults", {"read", "com.apple.nothere", "k"});
    EXPECT_EQ(r.status, 1);
    // The first line holds a time, a process id and a thread number that change from run to run,
    // so it is matched by pattern and the message after it by its ending.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} defaults\[\d+:\d+\] \n)")
                    .match(r.err + "\n").hasMatch()) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("The domain/default pair of (com.apple.nothere, k) does not exist"));

    r = mac.tool("defaults", {"delete", "com.apple.nothere", "k"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith("Domain (com.apple.nothere) not found.\nDefaults have not been changed."));

    // A domain given as a path under /Library needs root. The same write is refused for the user
    // and accepted just below with root.
    r = mac.tool("defaults", {"write", "/Library/Preferences/com.apple.x", "k", "-bool", "true"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith("Could not write domain /Library/Preferences/com.apple.x; exiting"));
    EXPECT_EQ(mac.tool("defaults", {"write", "/Library/Preferences/com.apple.x", "k", "-bool", "true"}, true).status, 0);
    // The path with ".plist" and the one without it name the same domain, so this reads the value
    // written above.
    EXPECT_EQ(mac.tool("defaults", {"read", "/Library/Preferences/com.apple.x.plist", "k"}).out, "1");
}

TEST(MacSimPmset, CurrentSettingsAndRootOnlyChanges)
{
    SimMac mac;
    ShellResult r = mac.tool("pmset", {"-g"});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("System-wide power settings:\nCurrently in use:\n standby              1\n"));
    EXPECT_TRUE(r.out.contains("\n Sleep On Power Button 1\n"));
    EXPECT_TRUE(r.out.contains(" sleep                1 (sleep prevented by powerd, sharingd)"));

    r = mac.tool("pmset", {"-a", "displaysleep", "30"});
    EXPECT_EQ(r.status, 1);
    // The refusal is on standard output, not standard error, so a caller looking for the reason
    // has to read out.
    EXPECT_EQ(r.out, "'/usr/bin/pmset' must be run as root...");
    // The laptop is on its charger: a battery-only change shows only in the battery's block.
    EXPECT_EQ(mac.tool("pmset", {"-b", "displaysleep", "30"}, true).status, 0);
    // The spaces and line breaks are part of the search text, so the whole setting line has to
    // match and not just the number.
    EXPECT_FALSE(mac.tool("pmset", {"-g"}).out.contains("\n displaysleep         30\n"));
    EXPECT_EQ(mac.tool("pmset", {"-c", "displaysleep", "25"}, true).status, 0);
    r = mac.tool("pmset", {"-g"});
    EXPECT_TRUE(r.out.contains("\n displaysleep         25\n"));
    EXPECT_FALSE(r.out.contains("lessbright"));
    r = mac.tool("pmset", {"-g", "custom"});
    EXPECT_TRUE(r.out.startsWith("Battery Power:\n"));
    // The custom listing prints the battery block first. Part 0 of the split at "AC Power:" is
    // therefore the battery's settings, and part 1 the charger's.
    const QString battery = r.out.section("AC Power:", 0, 0);
    EXPECT_TRUE(battery.contains("\n displaysleep         30\n"));
    EXPECT_TRUE(battery.contains("\n lessbright           1\n"));
    EXPECT_FALSE(r.out.section("AC Power:", 1).contains("lessbright"));

    r = mac.tool("pmset", {"-g", "batt"});
    EXPECT_EQ(r.out, "Now drawing from 'AC Power'\n -InternalBattery-0 (id=21823587)\t100%; charged; 0:00 remaining present: true");
    // Unplugs the laptop by changing its state directly. The plain -g listing must then switch to
    // the battery's block, which is where lessbright appears.
    mac.updateState("pmset", [](QJsonObject &s) {
        s.insert("source", "Battery Power");
        s.insert("battery", QJsonObject{{"percent", 76}, {"state", "discharging"}, {"remaining", "4:12 remaining"}});
    });
    EXPECT_TRUE(mac.tool("pmset", {"-g"}).out.contains("\n lessbright           1"));
    EXPECT_EQ(mac.tool("pmset", {"-g", "batt"}).out,
              "Now drawing from 'Battery Power'\n -InternalBattery-0 (id=21823587)\t76%; discharging; 4:12 remaining present: true");
}

TEST(MacSimPmset, DesktopPrintsOnlyTheSource)
{
    SimMac mac("intel-desktop");
    // With no battery there is no second line at all, so a reader must not count on one.
    EXPECT_EQ(mac.tool("pmset", {"-g", "batt"}).out, "Now drawing from 'AC Power'");
}

TEST(MacSimSysctl, ReadsWritesAndErrors)
{
    SimMac mac;
    // Several names in one call give one value per line, in the order asked: 2 performance levels,
    // then 6 logical processors in the first.
    EXPECT_EQ(mac.tool("sysctl", {"-n", "hw.nperflevels", "hw.perflevel0.logicalcpu"}).out, "2\n6");
    // A known name without a value succeeds with empty output, whereas an unknown name fails with
    // status 1. Callers have to tell the two apart by the status.
    ShellResult r = mac.tool("sysctl", {"-n", "hw.cpufrequency"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    r = mac.tool("sysctl", {"-n", "hw.nosuchname"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "sysctl: unknown oid 'hw.nosuchname'");
    r = mac.tool("sysctl", {"-w", "kern.maxfiles=524288"});
    EXPECT_EQ(r.status, 1);
    // A refused write still prints the current value on standard output and puts the error on
    // standard error. The value is unchanged, as the root write below starts from 245760 again.
    EXPECT_EQ(r.out, "kern.maxfiles: 245760");
    EXPECT_EQ(r.err, "sysctl: kern.maxfiles=524288: Operation not permitted");
    r = mac.tool("sysctl", {"-w", "kern.maxfiles=524288"}, true);
    EXPECT_EQ(r.out, "kern.maxfiles: 245760 -> 524288");
    // Root does not help with a read-only name.
    r = mac.tool("sysctl", {"-w", "hw.model=x"}, true);
    EXPECT_EQ(r.err, "sysctl: oid 'hw.model' is read only");
    // An Intel Mac does not have this name, so the read fails instead of answering 0.
    EXPECT_EQ(SimMac("intel-desktop").tool("sysctl", {"-n", "hw.optional.arm64"}).status, 1);
}

TEST(MacSimEntry, EachToolRunsInTheProgramThatHoldsIt)
{
    SimMac mac;
    // Through the links, with the root taken from where they lie.
    const auto run = [&](const QString &macPath, const QStringList &args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without the variable the tool has to work out its root from the path of the link it was
        // started through. A value inherited from the test's environment would hide a failure to
        // do so.
        env.remove("ZORVEK_SYSTEM_ROOT");
        // Without this variable the tool runs as an ordinary user, which the log entry's false
        // "root" confirms below.
        env.remove("MACSIM_UID");
        p.setProcessEnvironment(env);
        p.start(mac.path(macPath), args);
        p.waitForFinished(-1);
        // Standard output and standard error are joined untrimmed, so the expected texts end in a
        // line break, unlike those from mac.tool().
        return std::pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    mac.clearLog();
    EXPECT_EQ(run("/usr/sbin/sysctl", {"-n", "hw.model"}), std::pair(0, QString("Mac15,6\n")));
    EXPECT_EQ(run("/usr/bin/sw_vers", {"-productVersion"}), std::pair(0, QString("14.6.1\n")));
    // ditto without arguments fails, but the run is still logged, which makes three entries.
    EXPECT_EQ(run("/usr/bin/ditto", {}).first, 1);
    const QList<QJsonObject> log = mac.log();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].value("tool"), "sysctl");
    EXPECT_EQ(log[0].value("path"), "/usr/sbin/sysctl");
    EXPECT_EQ(log[0].value("args").toArray(), QJsonArray({"-n", "hw.model"}));
    EXPECT_EQ(log[0].value("root"), false);
    // The tool's parent is this test process, so no wrapper process stands between the link and
    // the program that writes the log.
    EXPECT_EQ(log[0].value("ppid").toInteger(), QCoreApplication::applicationPid());
    EXPECT_EQ(log[1].value("tool"), "sw_vers");
    EXPECT_EQ(log[2].value("tool"), "ditto");

    // Called as macsim, and with no simulated Mac to act on.
    EXPECT_EQ(mac.tool("sysctl", {"hw.model"}).out, "hw.model: Mac15,6");
    QProcess bare;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ZORVEK_SYSTEM_ROOT");
    bare.setProcessEnvironment(env);
    // Started by its own path and without the variable, the program has no link to derive a root
    // from. It must stop with status 70 and not answer for the real machine.
    bare.start(QStringLiteral(ZORVEK_MACSIM), {"sysctl", "-n", "hw.model"});
    bare.waitForFinished(-1);
    EXPECT_EQ(bare.exitCode(), 70);
    EXPECT_EQ(bare.readAllStandardError(), "sysctl: no simulated Mac (set ZORVEK_SYSTEM_ROOT)\n");
}

TEST(MacSimSysctl, ConcurrentWritesAreAllKept)
{
    SimMac mac;
    // Eight names kept in one state document. Each writer has to read it, change its own name and
    // write it back, so without locking a late writer would drop the values of the others.
    const QStringList names = {"kern.maxfiles", "kern.maxproc", "kern.ipc.somaxconn", "net.inet.tcp.delayed_ack",
                               "net.inet.tcp.sendspace", "net.inet.tcp.recvspace", "net.inet.tcp.mssdflt",
                               "net.inet.udp.maxdgram"};
    // Held by pointer because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORVEK_SYSTEM_ROOT", mac.root());
        // User id 0 makes the tool act as root, which sysctl -w needs.
        env.insert("MACSIM_UID", "0");
        p->setProcessEnvironment(env);
        // start() does not wait, so the runs overlap. The values differ by index, from 1000 for
        // the first name to 1007 for the last, so a mixed-up write would show.
        p->start(mac.path("/usr/sbin/sysctl"), {"-w", names[i] + "=" + QString::number(1000 + i)});
        runs.push_back(std::move(p));
    }
    // Waiting has its own loop; inside the one above it would run the writers one after another
    // and test nothing concurrent.
    for (const auto &p : runs)
        EXPECT_TRUE(p->waitForFinished(-1) && p->exitCode() == 0);
    const QJsonObject values = mac.state("sysctl").value("values").toObject();
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(values.value(names[i]).toString(), QString::number(1000 + i)) << names[i].toStdString();
    // A name that no writer touched must come through the rewrites as well.
    EXPECT_EQ(values.value("hw.model").toString(), "Mac15,6");
}

TEST(MacSimKillall, EndsOwnProcessesAndLaunchdBringsThemBack)
{
    SimMac mac;
    EXPECT_EQ(mac.tool("killall", {"Dock"}).status, 0);
    bool found = false;
    // Dock is still listed after being killed, with one restart counted, so the entry is kept and
    // not removed.
    for (const QJsonValue &p : mac.state("processes")["processes"].toArray())
        if (p["name"].toString() == "Dock")
            found = p["restarts"].toInt() == 1;
    EXPECT_TRUE(found);
    ShellResult r = mac.tool("killall", {"NoSuchApp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No matching processes belonging to you were found");
    // This process does not belong to the user, so the signal is refused without root.
    EXPECT_EQ(mac.tool("killall", {"-HUP", "mDNSResponder"}).status, 1);
    EXPECT_EQ(mac.tool("killall", {"-HUP", "mDNSResponder"}, true).status, 0);
    // Failed runs are logged too: Dock, NoSuchApp and the two -HUP calls make four.
    EXPECT_EQ(mac.runsOf("killall").size(), 4);
}

TEST(MacSimOsascript, CancelAndFailureTexts)
{
    SimMac mac;
    const QString stmt = R"(do shell script "echo nope >&2; exit 3" with administrator privileges)";
    ShellResult r = mac.tool("osascript", {"-e", stmt});
    EXPECT_EQ(r.status, 1);
    // The range in the message spans the whole statement, from 0 to its length. The text is what
    // the shell command wrote to standard error, and the 3 is its exit status.
    EXPECT_EQ(r.err, QString("0:%1: execution error: nope (3)").arg(stmt.size()));
    // From here the administrator prompt is answered with a cancel, so the command does not run
    // and the error number is -128.
    mac.updateState("admin", [](QJsonObject &s) { s["prompt"] = "cancel"; });
    r = mac.tool("osascript", {"-e", stmt});
    EXPECT_EQ(r.err, QString("0:%1: execution error: User canceled. (-128)").arg(stmt.size()));
    // No administrator rights are asked for, so the cancel set above has no effect. AppleScript
    // turns the doubled backslash into one, printf turns \n into a line feed, and osascript hands
    // it back as a carriage return.
    r = mac.tool("osascript", {"-e", R"(do shell script "printf 'a\\nb'")"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "a\rb");
}

// Every simulated Mac's user has the folders of a Mac user's home.
TEST(MacSimInit, TheHomeHasAMacsStandardFolders)
{
    for (const char *machine : {"laptop", "intel-desktop", "silicon-desktop", "intel-laptop"}) {
        SimMac mac{QString::fromLatin1(machine)};
        for (const char *folder : {"Applications", "Desktop", "Documents", "Downloads", "Library", "Movies", "Music",
                                   "Pictures", "Public"})
            EXPECT_TRUE(QFileInfo(mac.home() + "/" + folder).isDir()) << machine << " " << folder;
    }
}
