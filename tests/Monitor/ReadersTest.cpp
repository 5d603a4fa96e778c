// The sampler's readers of tool output, and the simulated Mac's tools they run.
#include "Monitor/SystemSampler.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

// A line counts when it has a number followed by a name. The blank line, the line starting with
// "abc" and the bare "7.0" are dropped without ending the parse. Names keep their inner spaces and
// lose the outer ones.
TEST(SamplerReaders, ProcessListing)
{
    const QString listing = QStringLiteral(" 38.6 WindowServer\n"
                                           "  12.5 Google Chrome Helper (GPU)\n"
                                           "\t102.4 kernel_task \t\n"
                                           "\n"
                                           "abc notanumber\n"
                                           "  7.0\n"
                                           "  5.0 ps\n");
    EXPECT_EQ(SystemSampler::parseProcesses(listing),
              (QList<ProcessLoad>{{"WindowServer", 38.6}, {"Google Chrome Helper (GPU)", 12.5},
                                  {"kernel_task", 102.4}, {"ps", 5.0}}));
}

TEST(SamplerReaders, ProcessListingWithACommaDecimalSeparator)
{
    // `ps -Aceo pcpu=,comm= -r` under a locale that writes decimals with a comma.
    const QString listing = QStringLiteral(" 97,3 Starfall Tactics\n"
                                           "102,4 WindowServer\n"
                                           "  0,0 launchd\n"
                                           "1,2,3 odd\n");
    // "97,3" reads as 97.3 and "0,0" as a valid 0, while "1,2,3" has two separators, is no number
    // and drops its line.
    EXPECT_EQ(SystemSampler::parseProcesses(listing),
              (QList<ProcessLoad>{{"Starfall Tactics", 97.3}, {"WindowServer", 102.4}, {"launchd", 0.0}}));
}

TEST(SamplerReaders, GpuAndPingOutput)
{
    // The tiler's 6 comes first in the text, so the result of 21 shows that the whole key is
    // matched and not just the first percentage.
    EXPECT_EQ(SystemSampler::parseGpuUtilization(
                  R"("PerformanceStatistics" = {"Tiler Utilization %"=6,"Device Utilization %"=21,"x"=1})"),
              21.0);
    // The key must be followed directly by "=", so the spaced form is no reading.
    EXPECT_EQ(SystemSampler::parseGpuUtilization(R"("Device Utilization %" = 21)"), std::nullopt);
    EXPECT_EQ(SystemSampler::parseGpuUtilization(""), std::nullopt);
    EXPECT_EQ(SystemSampler::parsePing("64 bytes from 1.1.1.1: icmp_seq=0 ttl=58 time=14.207 ms"), 14.207);
    // The summary line holds numbers, 100.0 among them, but no reply time, so a lost packet must
    // give no value.
    EXPECT_EQ(SystemSampler::parsePing("1 packets transmitted, 0 packets received, 100.0% packet loss"), std::nullopt);
}

TEST(SamplerReaders, GpuUtilizationFromTheSimulatedMac)
{
    SimMac mac;
    EXPECT_EQ(SystemSampler::gpuUtilization(), 9.0);
    EXPECT_EQ(mac.runsOf("ioreg"), (QList<QStringList>{{"-r", "-d", "1", "-w", "0", "-c", "IOAccelerator"}}));
    // Changes the utilization of the first accelerator in the simulated state. Qt's JSON objects
    // and arrays are values, so each changed copy has to be stored back into its parent, from the
    // inside out, or the change is lost.
    const auto setUtilization = [&](const QJsonValue &v) {
        mac.updateState("gpu", [&](QJsonObject &s) {
            QJsonArray gpus = s["accelerators"].toArray();
            QJsonObject first = gpus[0].toObject();
            first["utilization"] = v;
            gpus[0] = first;
            s["accelerators"] = gpus;
        });
    };
    // An idle GPU is a reading of 0; a null utilization is no reading at all. The two must not be
    // merged.
    setUtilization(0);
    EXPECT_EQ(SystemSampler::gpuUtilization(), 0.0);
    setUtilization(QJsonValue::Null);
    EXPECT_EQ(SystemSampler::gpuUtilization(), std::nullopt);
    // A second simulated Mac of another model, run through its tool directly. The count of 1
    // requires exactly one entry at 6 percent.
    EXPECT_EQ(SimMac("intel-desktop").tool("ioreg", {"-r", "-d", "1", "-w", "0", "-c", "IOAccelerator"}).out.count(
                  "\"Device Utilization %\"=6"),
              1);
}

TEST(SamplerReaders, PingAnswersFromTheSimulatedMac)
{
    SimMac mac;
    const std::optional<double> ms = SystemSampler::ping("1.1.1.1");
    ASSERT_TRUE(ms);
    // The simulated reply time varies around 14.2 ms, so a range is checked; the added 0.001
    // allows for the three decimals ping prints.
    EXPECT_NEAR(*ms, 14.2, 2.5 + 0.001);
    // One packet with a wait of 1000 ms, which bounds how long a dead host can hold up the reader.
    EXPECT_EQ(mac.runsOf("ping"), (QList<QStringList>{{"-c", "1", "-W", "1000", "1.1.1.1"}}));

    mac.updateState("ping", [](QJsonObject &s) {
        // Starts from the existing hosts, so the other entries of the table survive the update.
        QJsonObject hosts = s["hosts"].toObject();
        hosts["1.1.1.1"] = QJsonObject{{"timeout", true}};
        // With a spread of 0 the reply time is fixed, which is what allows the exact comparison
        // with 42.5 below.
        hosts["9.9.9.9"] = QJsonObject{{"ms", 42.5}, {"spread", 0}};
        s["hosts"] = hosts;
    });
    EXPECT_EQ(SystemSampler::ping("1.1.1.1"), std::nullopt);
    EXPECT_EQ(SystemSampler::ping("9.9.9.9"), 42.5);
    // A name that cannot be resolved gives the same empty result as a timeout; callers cannot tell
    // the two apart.
    EXPECT_EQ(SystemSampler::ping("no.such.host"), std::nullopt);

    // A host that reads as an option is never handed to ping.
    mac.clearLog();
    // The log was cleared just before, so its staying empty shows that the host was turned down
    // before a process was started.
    EXPECT_EQ(SystemSampler::ping("-f"), std::nullopt);
    EXPECT_TRUE(mac.runsOf("ping").isEmpty());
}

TEST(MacSimPing, OutputAndExitStatus)
{
    SimMac mac;
    mac.updateState("ping", [](QJsonObject &s) {
        QJsonObject hosts = s["hosts"].toObject();
        // Fixing the time, spread and ttl makes the whole output predictable, so it can be
        // compared as text. With a single fixed reply min, avg and max are equal and the deviation
        // is 0.000.
        hosts["1.1.1.1"] = QJsonObject{{"ms", 14.207}, {"spread", 0}, {"ttl", 58}};
        hosts["10.0.0.9"] = QJsonObject{{"timeout", true}};
        s["hosts"] = hosts;
    });
    ShellResult r = mac.tool("ping", {"-c", "1", "-W", "1000", "1.1.1.1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.toStdString(),
              "PING 1.1.1.1 (1.1.1.1): 56 data bytes\n"
              "64 bytes from 1.1.1.1: icmp_seq=0 ttl=58 time=14.207 ms\n"
              "\n"
              "--- 1.1.1.1 ping statistics ---\n"
              "1 packets transmitted, 1 packets received, 0.0% packet loss\n"
              "round-trip min/avg/max/stddev = 14.207/14.207/14.207/0.000 ms");
    // Without a reply there is neither a reply line nor a round-trip line, and the status is 2. An
    // unresolved name gives 68 and writes to the error output instead.
    r = mac.tool("ping", {"-c", "1", "-W", "1000", "10.0.0.9"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out.toStdString(),
              "PING 10.0.0.9 (10.0.0.9): 56 data bytes\n"
              "\n"
              "--- 10.0.0.9 ping statistics ---\n"
              "1 packets transmitted, 0 packets received, 100.0% packet loss");
    r = mac.tool("ping", {"-c", "1", "nowhere.invalid"});
    EXPECT_EQ(r.status, 68);
    EXPECT_EQ(r.err, "ping: cannot resolve nowhere.invalid: Unknown host");
    // Only the beginning is compared, which shows the name resolved to its address and does not
    // depend on reply times.
    EXPECT_TRUE(mac.tool("ping", {"-c", "2", "apple.com"}).out.startsWith("PING apple.com (17.253.144.10): 56 data bytes"));
}

TEST(MacSimPs, ListsThisMachinesProcessesBusiestFirst)
{
    SimMac mac;
    // A process of this machine whose name has spaces, as macOS application helpers do.
    const QString exe = mac.tempDir() + "/Game Helper (Renderer)";
    // A copy of sleep under the wanted name gives a harmless process with spaces and parentheses
    // in its name. The name has 22 characters, more than the 15 Linux keeps in a process's comm
    // field, so the listing has to find the full name elsewhere.
    ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
    QProcess child;
    child.start(exe, {"30"});
    ASSERT_TRUE(child.waitForStarted());

    const ShellResult r = mac.tool("ps", {"-Aceo", "pcpu=,comm=", "-r"});
    // The child has to live until ps has run. It is ended and reaped before the next assertion, so
    // a failure there does not leave it running.
    child.kill();
    child.waitForFinished();
    ASSERT_EQ(r.status, 0);
    const QList<ProcessLoad> all = SystemSampler::parseProcesses(r.out);
    ASSERT_FALSE(all.isEmpty());
    const auto listed = [&](const QString &name) {
        return std::any_of(all.begin(), all.end(), [&](const ProcessLoad &p) { return p.name == name; });
    };
    EXPECT_TRUE(listed("Game Helper (Renderer)"));
    EXPECT_TRUE(listed("ps"));
    for (qsizetype i = 1; i < all.size(); ++i)
        EXPECT_GE(all[i - 1].cpu, all[i].cpu);
    // Three characters of padding or digits, further digits for loads of 1000 and up, one decimal,
    // one space, then the name. "  5.0 ps" and "102.4 kernel_task" both fit.
    static const QRegularExpression format(QStringLiteral("^[ \\d]{3}\\d*\\.\\d \\S"));
    for (const QString &line : r.out.split('\n').mid(1)) // the first line's padding went with the trimming
        EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();

    // A column name without "=" keeps its heading; the "pcpu=,comm=" form used above leaves the
    // heading line out.
    EXPECT_EQ(mac.tool("ps", {"-Aceo", "pcpu,comm"}).out.section('\n', 0, 0), "%CPU COMM");
    EXPECT_EQ(mac.tool("ps", {"-o", "nosuch="}).status, 1);
}

TEST(MacSimPs, RootOwnsTheFirstProcessAndTheKernelThreads)
{
    SimMac mac;
    QProcess child;
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    // Taken while the child runs, since QProcess reports 0 once the process has ended.
    const qint64 childPid = child.processId();
    const ShellResult r = mac.tool("ps", {"-axo", "pid=,uid=,comm="});
    child.kill();
    child.waitForFinished();
    ASSERT_EQ(r.status, 0);
    // Process ID to user ID. Lookups default to -1, so a process missing from the listing is not
    // mistaken for one owned by root, which is 0.
    QMap<qint64, qint64> owners;
    for (const QString &line : r.out.split('\n')) {
        // The columns are padded, so runs of spaces are collapsed before splitting. A command with
        // spaces yields more than three fields, of which the first two are used.
        const QStringList f = line.simplified().split(' ');
        if (f.size() >= 3)
            owners.insert(f[0].toLongLong(), f[1].toLongLong());
    }
    EXPECT_EQ(owners.value(1, -1), 0);
    // Whoever runs the tests (root on CI), what they start is the simulated user's.
    EXPECT_EQ(owners.value(childPid, -1), 501);
    // The kernel's threads: PF_KTHREAD in the flags of /proc/<pid>/stat.
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Folders of /proc that are not processes, and processes that have ended since the folder
        // was listed, fail to open here and are skipped.
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name is in parentheses and may itself contain spaces or ")", so splitting
        // starts after the last one. The first field is then the state, field 3 of the file, which
        // puts the flags, field 9, at index 6.
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Kernel threads started after ps ran are not in the map and are passed over.
        if (f.size() > 6 && (f[6].toULongLong() & 0x00200000) && owners.contains(entry.toLongLong())) {
            EXPECT_EQ(owners.value(entry.toLongLong()), 0) << entry.toStdString();
        }
    }
}

// The raw listing contains the ps process that made it. topProcesses drops that entry and returns
// at most eight.
TEST(SamplerReaders, TopProcessesLeaveOutTheListing)
{
    SimMac mac;
    const QList<ProcessLoad> top = SystemSampler::topProcesses();
    EXPECT_FALSE(top.isEmpty());
    EXPECT_LE(top.size(), 8);
    for (const ProcessLoad &p : top)
        EXPECT_NE(p.name, "ps");
    // One ps run serves the whole result.
    EXPECT_EQ(mac.runsOf("ps"), (QList<QStringList>{{"-Aceo", "pcpu=,comm=", "-r"}}));
}
