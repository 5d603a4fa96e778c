/*
 * Checks the text of the diagnosis at two levels. The line builders of Diagnose are called
 * directly with values made by the small helpers at the top, so that cutting, quoting and missing
 * values can be compared exactly. The last two tests run the real program through diagnose()
 * against a SimMac and match its output by shape, since the numbers in it vary. Those two need a
 * QCoreApplication first, then the SimMac and its changed files or settings, and only then the
 * run.
 */
#include "Console.h"
#include "Diagnose.h"

#include "support/LoopbackServer.h"
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

namespace {

// The path serves as both id and file, so reports of one app share them; tests that need distinct
// reports can't use this as it stands.
CrashReport report(const QString &app, CrashReport::Kind kind, std::optional<QString> exception)
{
    CrashReport r;
    r.id = r.file = QStringLiteral("/r/") + app;
    r.app = app;
    r.kind = kind;
    r.exception = std::move(exception);
    return r;
}

// One report per entry, in order: the list's length becomes the group's count, and a nullopt entry
// is a report without an exception.
CrashGroup group(const QString &app, CrashReport::Kind kind, const QList<std::optional<QString>> &exceptions)
{
    CrashGroup g{app, kind, {}};
    for (const auto &e : exceptions)
        g.reports << report(app, kind, e);
    return g;
}

InstalledApp app(const QString &name, std::optional<QString> bundleID)
{
    InstalledApp a;
    a.name = name;
    a.url = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    a.bundleID = std::move(bundleID);
    return a;
}

// A status of -1 marks a run still going at the time limit or ended by a signal; it can't be
// mistaken for a real exit code, which is never negative.
struct Outcome
{
    int status = -1;
    QStringList lines;
};

// `zorvek --diagnose` as a real process, with this thread's event loop turning so
// that the test's loopback feed can answer it.
Outcome diagnose()
{
    QProcess p;
    QEventLoop loop;
    // Connected before the start, so that the end of a very quick run isn't missed.
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // Bounds the wait: a run that hangs leaves the loop after 60 seconds, still running, and is
    // reported as -1.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    p.start(QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), {QStringLiteral("--diagnose")});
    // Ends the child's standard input, so that a read from it meets end of file instead of
    // waiting.
    p.closeWriteChannel();
    loop.exec();
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Without this the split would add an empty last entry, and the checks on lines.last() would
    // see that instead of the updates line.
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    // The state is looked at first because the exit status and code mean nothing while the process
    // runs. One that is still running is killed when p is destroyed on return.
    return {p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            out.split(QLatin1Char('\n'))};
}

// Each line's words before its first colon, in order: the report's shape.
QStringList heads(const QStringList &lines)
{
    QStringList out;
    // At most two words are kept: "  leftovers for Orbit: [...]" gives "leftovers for", and
    // "Windows games tools: []" gives "Windows games".
    for (const QString &l : lines)
        out << l.section(QLatin1Char(':'), 0, 0).trimmed().section(QLatin1Char(' '), 0, 1);
    return out;
}

} // namespace

TEST(Diagnose, NumbersAndListsPrintCutToWholeAndQuoted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Diagnose::whole(47.9), "47");
    // Cut toward zero, not rounded, and printed without a minus sign.
    EXPECT_EQ(Diagnose::whole(-0.5), "0");
    EXPECT_EQ(Diagnose::whole(nan), "-");
    EXPECT_EQ(Diagnose::whole(inf), "-");
    EXPECT_EQ(Diagnose::textList({}), "[]");
    EXPECT_EQ(Diagnose::textList({"a", R"(say "hi" \ bye)"}), R"(["a", "say \"hi\" \\ bye"])");
    // Escape, delete and U+0085 go, while tab and newline stay. The "[2J" left behind is plain
    // text that no longer clears a terminal.
    EXPECT_EQ(Console::printable(QStringLiteral("a\x1b[2Jb\tc\nd\x7f\u0085e")), "a[2Jb\tc\nde");

    SensorReading full;
    full.cpuTemp = 47.9;
    full.gpuTemp = 51.2;
    full.fans = {{1799.9, 5000.0}, {2400, std::nullopt}};
    full.systemWatts = 12.6;
    EXPECT_EQ(Diagnose::sensorsLine(full), "Sensors: CPU 47 \u00B0C, GPU 51 \u00B0C, fans [1799, 2400], power 12 W");
    EXPECT_EQ(Diagnose::sensorsLine({}), "Sensors: CPU -, GPU -, fans [], power -");
    // A reading that is present but not a number prints the same dash as a missing one.
    SensorReading odd;
    odd.cpuTemp = nan;
    EXPECT_EQ(Diagnose::sensorsLine(odd), "Sensors: CPU -, GPU -, fans [], power -");
}

TEST(Diagnose, DisplaysBatteryHelperAndUpdatesLines)
{
    struct Case { double current, best; const char *line; };
    // The last two cases print the same whole rates, 115 and 120, yet only the gap of 5.0 Hz gets
    // the mark and the gap of 4.9 doesn't: the choice rests on the uncut values.
    const QList<Case> cases = {
        {60, 120, "Display: Studio\x01 Display 5120x2880 at 60 Hz, best 120 Hz  <- could be faster"},
        {58.5, 60, "Display: Studio\x01 Display 5120x2880 at 58 Hz, best 60 Hz"},
        {115.1, 120.1, "Display: Studio\x01 Display 5120x2880 at 115 Hz, best 120 Hz  <- could be faster"},
        {115.2, 120.1, "Display: Studio\x01 Display 5120x2880 at 115 Hz, best 120 Hz"},
    };
    for (const Case &c : cases) {
        const DisplayInfo d{1, QStringLiteral("Studio\x01 Display"), 5120, 2880, c.current, c.best, false};
        // The expected text loses its U+0001 here, so the printed name must have lost it too.
        EXPECT_EQ(Diagnose::displayLine(d), QString::fromUtf8(c.line).remove(QChar(1))) << c.current;
    }

    EXPECT_EQ(Diagnose::batteryLine(std::nullopt), "Battery: none (desktop)");
    EXPECT_EQ(Diagnose::batteryLine(BatteryInfo{312, 87.9, QStringLiteral("Normal")}), "Battery: 87%, 312 cycles");
    EXPECT_EQ(Diagnose::helperLine(QStringLiteral("Not installed")), "Helper: Not installed");

    UpdateInfo release;
    release.version = QStringLiteral("1.4.2");
    EXPECT_EQ(Diagnose::updatesLine(release), "Updates: version 1.4.2 available");
    EXPECT_EQ(Diagnose::updatesLine(std::nullopt), "Updates: no Mac release published (or up to date)");
    EXPECT_EQ(Diagnose::updatesLine(std::nullopt, QStringLiteral("The update server answered 500.\x1b[0m")),
              "Updates: The update server answered 500.[0m");
}

TEST(Diagnose, CrashGroupsPrintTheFirstFiveWithTheirFirstException)
{
    using K = CrashReport::Kind;
    // The heading counts everything, 3 + 6 x 1 = 9 reports in 7 groups, though Six and Seven get
    // no line. Steam's first report has no exception, so the second one's is shown; Mail has none
    // at all and its line ends after the dash.
    const QList<CrashGroup> groups = {
        group("Steam", K::Crash, {std::nullopt, "EXC_BAD_ACCESS (SIGSEGV)", "EXC_CRASH"}),
        group("Mail", K::Hang, {std::nullopt}),
        group("macOS", K::Panic, {"panic(cpu 0 caller 0x1)"}),
        group("Game\nHelper\x1b", K::Resource, {"Wakeups"}),
        group("Five", K::Crash, {"E5"}),
        group("Six", K::Crash, {"E6"}),
        group("Seven", K::Crash, {"E7"}),
    };
    EXPECT_EQ(Diagnose::crashLines(groups), (QStringList{
                                                "Crash reports: 9 in 7 groups",
                                                "  Crash: Steam x3 \u2014 EXC_BAD_ACCESS (SIGSEGV)",
                                                "  Freeze: Mail x1 \u2014 ",
                                                "  Kernel panic: macOS x1 \u2014 panic(cpu 0 caller 0x1)",
                                                "  Too much CPU/memory/disk: Game\nHelper x1 \u2014 Wakeups",
                                                "  Crash: Five x1 \u2014 E5",
                                            }));
    EXPECT_EQ(Diagnose::crashLines({}), QStringList{"Crash reports: 0 in 0 groups"});
}

TEST(Diagnose, UninstallerAndWindowsGamesLines)
{
    QStringList asked;
    // Stands in for the search for leftovers and records whom it was asked about.
    const auto leftovers = [&](const InstalledApp &a) {
        asked << a.name;
        return QList<Leftover>{{QStringLiteral("/Users/sam/Library/Caches/io.orbit\"chat"), "Cache", 1},
                               {QStringLiteral("/Users/sam/Library/Preferences/io.orbit.plist"), "Settings", 1}};
    };
    EXPECT_EQ(Diagnose::uninstallerLines({app("Tool", std::nullopt), app("Orbit", "io.orbit"), app("B", "b")}, leftovers),
              (QStringList{"Uninstaller: 3 apps", R"(  leftovers for Orbit: ["io.orbit\"chat", "io.orbit.plist"])"}));
    // Tool has no bundle ID and is passed over; Orbit is the first that has one, and B is never
    // searched for.
    EXPECT_EQ(asked, QStringList{"Orbit"});
    EXPECT_EQ(Diagnose::uninstallerLines({app("Tool", std::nullopt)}, leftovers), QStringList{"Uninstaller: 1 apps"});
    // Still the single entry from the first call: with no bundle ID in the list, the search isn't
    // run.
    EXPECT_EQ(asked, QStringList{"Orbit"});

    CompatTool whisky{"whisky", "Whisky", "2.3", "/Applications/Whisky.app", true, {}};
    CompatTool gptk{"gptk", "Game Porting Toolkit", std::nullopt, std::nullopt, false, {}};
    EXPECT_EQ(Diagnose::windowsGamesLine({gptk}, 0), "Windows games tools: [] bottles: 0");
    EXPECT_EQ(Diagnose::windowsGamesLine({whisky, gptk}, 2), R"(Windows games tools: ["Whisky"] bottles: 2)");
}

TEST(Diagnose, CommandLinePrintsEveryProbeInOrderAndEndsWithZero)
{
    int argc = 1;
    char name[] = "diagnose";
    char *argv[] = {name};
    // Qt keeps references to argc and argv, so both must outlive this object. The event loop in
    // diagnose() depends on it.
    QCoreApplication qt(argc, argv);
    struct Case { const char *machine; int status; QByteArray body; QString updates; };
    const QList<Case> cases = {
        {"laptop", 404, "none", "Updates: no Mac release published (or up to date)"},
        {"intel-desktop", 500, "oops", "Updates: The update server answered 500."},
    };
    for (const Case &c : cases) {
        SimMac mac(QString::fromLatin1(c.machine));
        LoopbackServer feed;
        feed.answer(QStringLiteral("/feed/latest-mac.json"), {c.status, c.body});
        // Points the program at the loopback feed, so it must be written before the run.
        mac.tool(QStringLiteral("defaults"), {QStringLiteral("write"), QStringLiteral("dev.zorvek.mac"),
                                              QStringLiteral("updateFeed"), QStringLiteral("-string"),
                                              feed.url(QStringLiteral("/feed")).toString()});
        const Outcome run = diagnose();
        ASSERT_EQ(run.status, 0) << c.machine;
        SCOPED_TRACE(run.lines.join(QLatin1Char('\n')).toStdString());

        QStringList shape = heads(run.lines);
        // These lines vary in number with the simulated machine. removeAll matches whole entries,
        // so taking out "Crash" leaves the heading "Crash reports" in place.
        shape.removeAll(QStringLiteral("Display"));
        shape.removeAll(QStringLiteral("Crash")); // group lines of kind Crash
        shape.removeAll(QStringLiteral("Freeze"));
        shape.removeAll(QStringLiteral("Kernel panic"));
        shape.removeAll(QStringLiteral("Too much"));
        shape.removeAll(QStringLiteral("leftovers for"));
        EXPECT_EQ(shape, (QStringList{"Sensors", "Battery", "Crash reports", "Uninstaller", "Windows games", "Helper",
                                      "Updates"}));
        EXPECT_TRUE(run.lines.filter(QRegularExpression(QStringLiteral("^Display: .+ \\d+x\\d+ at \\d+ Hz, best \\d+ Hz")))
                        .size() >= 1);
        EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^  leftovers for .+: \\[.*\\]$"))).size(), 1);
        EXPECT_EQ(run.lines.last(), c.updates);
        EXPECT_EQ(run.lines.contains(QStringLiteral("Battery: none (desktop)")), QByteArray(c.machine) != "laptop");
        // One request even after a 500: the program doesn't try again.
        EXPECT_EQ(feed.requests().size(), 1);
    }
}

// The files the diagnosis reads, each a FIFO or a link to /dev/zero: it still
// prints every line and ends.
TEST(Diagnose, FifosAndDevicesInPlaceOfItsFilesNeitherHoldNorEndIt)
{
    int argc = 1;
    char name[] = "diagnose";
    char *argv[] = {name};
    QCoreApplication qt(argc, argv);
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFOs" : "links to /dev/zero");
        SimMac mac;
        const QString bottles = mac.home() + QStringLiteral("/Library/Application Support/CrossOver/Bottles");
        for (const QString &file :
             {mac.path(QStringLiteral("/Applications/Pixel Forge.app/Contents/Info.plist")),
              bottles + QStringLiteral("/Steam/cxbottle.conf"),
              mac.home() + QStringLiteral("/Library/Containers/com.isaacmarovitz.Whisky/Bottles/"
                                          "4C1E0B7A-93D2-4F6E-8A51-2D7C9E0F3B16/Metadata.plist"),
              mac.home() + QStringLiteral("/Library/Logs/DiagnosticReports/Pipe-2024-06-01-101010.ips")}) {
            // Both mkfifo and QFile::link fail when the name is already taken.
            QFile::remove(file);
            const QByteArray native = QFile::encodeName(file);
            // Opening a FIFO to read normally waits for a writer, and none comes here; /dev/zero
            // opens at once but never reaches an end. The two rounds thus cover a read that can't
            // begin and one that can't finish.
            ASSERT_TRUE(fifo ? ::mkfifo(native.constData(), 0644) == 0 : QFile::link(QStringLiteral("/dev/zero"), file))
                << file.toStdString();
        }
        const Outcome run = diagnose();
        // Also the check against hanging, since a run stopped by the time limit has status -1.
        ASSERT_EQ(run.status, 0);
        SCOPED_TRACE(run.lines.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^Uninstaller: \\d+ apps$"))).size(), 1);
        // Bottles are still counted with their cxbottle.conf and Metadata.plist replaced.
        EXPECT_EQ(run.lines.filter(QRegularExpression(QStringLiteral("^Windows games tools: .* bottles: 2$"))).size(), 1);
        EXPECT_TRUE(run.lines.last().startsWith(QStringLiteral("Updates: ")));
    }
}
