/*
 * Checks how crash reports are gathered into groups and how a group is put into words for the
 * user. The report() helper builds reports in memory, with no file on disk, and
 * CrashReports::group() turns a list of them into groups. A group's explanation() derives cause,
 * advice and certainty from its reports, while the later tests call CrashExplanation::of()
 * directly with a kind, name, count, exception and detail. Expected texts are compared word for
 * word, so rewording an explanation means changing it here too.
 */
#include "Monitor/CrashReports.h"
#include "support/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Kind = CrashReport::Kind;

// A fixed UTC instant, so the hour offsets added to it give the same dates whatever time zone the
// machine uses.
const QDateTime kBase(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc());

// Builds a report dated the given number of hours after kBase; hour 4 gives 16:00 UTC. One path
// fills two fields, and exception and detail stay unset unless given, which is not the same as an
// empty string.
CrashReport report(const QString &app, Kind kind, int hour, std::optional<QString> exception = std::nullopt,
                   std::optional<QString> detail = std::nullopt)
{
    // Keeps counting across the tests of one run, so two reports with equal arguments still get
    // different paths.
    static int serial = 0;
    const QString path = QStringLiteral("/r/%1-%2.ips").arg(app).arg(++serial);
    return {path, app, kind, kBase.addSecs(hour * 3600), path, std::move(exception), std::move(detail)};
}

TEST(CrashGroups, OneGroupPerApplicationAndKindNewestFirst)
{
    // The Safari crashes stand apart, at hours 1, 4 and 2, so grouping has to join reports that
    // aren't neighbours. The Safari hang and the Zed crash both date from hour 5, which makes the
    // tie checked below.
    const QList<CrashReport> reports = {
        report("Safari", Kind::Crash, 1), report("Safari", Kind::Hang, 5), report("Mail", Kind::Crash, 3),
        report("Safari", Kind::Crash, 4), report("Zed", Kind::Crash, 5),   report("Safari", Kind::Crash, 2),
    };
    const QList<CrashGroup> groups = CrashReports::group(reports);
    QStringList ids;
    for (const CrashGroup &g : groups)
        ids << g.id();
    // Equal latest dates fall back to the key's order.
    EXPECT_EQ(ids, QStringList({"SafariFreeze", "ZedCrash", "SafariCrash", "MailCrash"}));
    const CrashGroup &safari = groups[2];
    // Fatal, because the indexing below needs three elements. They must run from hour 4 over 2 to
    // 1, with latest() matching the front and first() the back.
    ASSERT_EQ(safari.reports.size(), 3);
    EXPECT_EQ(safari.reports[0].date, kBase.addSecs(4 * 3600));
    EXPECT_EQ(safari.reports[2].date, kBase.addSecs(1 * 3600));
    EXPECT_EQ(safari.latest(), kBase.addSecs(4 * 3600));
    EXPECT_EQ(safari.first(), kBase.addSecs(1 * 3600));
    EXPECT_TRUE(CrashReports::group({}).isEmpty());

    // Without reports both ends give the same date, and it sorts before year 1, so an empty group
    // counts as older than one with ordinary dates.
    const CrashGroup empty{"X", Kind::Crash, {}};
    EXPECT_EQ(empty.latest(), empty.first());
    EXPECT_LT(empty.latest(), QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

TEST(CrashGroups, StableWithinAGroupForEqualDates)
{
    // Application, kind and hour are equal; exception text and path still tell the two apart, so
    // the comparison below notices a swapped order.
    CrashReport a = report("App", Kind::Crash, 1, "first");
    CrashReport b = report("App", Kind::Crash, 1, "second");
    const QList<CrashGroup> groups = CrashReports::group({a, b});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].reports, QList<CrashReport>({a, b}));
    // Neither "first" nor "second" is a known exception, which leaves the general crash sentence.
    EXPECT_EQ(groups[0].explanation().cause, "App crashed.");
}

TEST(CrashGroups, ExceptionOfTheNewestReportThatHasOne)
{
    // Looks at the front group alone, so the reports passed in must share application and kind,
    // and the list must not be empty.
    const auto cause = [](const QList<CrashReport> &reports) {
        return CrashReports::group(reports).front().explanation().cause;
    };
    EXPECT_EQ(
        cause({report("A", Kind::Crash, 1), report("A", Kind::Crash, 2, "EXC_CRASH / SIGABRT")}),
        "A stopped itself on purpose after hitting an error it couldn't handle (often a missing file or bad setting).");
    // The newest report, at hour 3, has no exception and is passed over. Hour 2 with SIGABRT comes
    // next and wins over the bad access at hour 1, although that one is first in the list.
    EXPECT_EQ(
        cause({report("A", Kind::Crash, 1, "EXC_BAD_ACCESS / SIGSEGV"), report("A", Kind::Crash, 3),
               report("A", Kind::Crash, 2, "SIGABRT")}),
        "A stopped itself on purpose after hitting an error it couldn't handle (often a missing file or bad setting).");
    // A present but empty exception of the newest report hides the older ones.
    EXPECT_EQ(cause({report("A", Kind::Crash, 1, "EXC_BAD_ACCESS / SIGSEGV"), report("A", Kind::Crash, 2, "")}),
              "A crashed.");
}

TEST(CrashExplanation, CrashesByException)
{
    // The three strings are the cause, the advice and how certain the cause is.
    const CrashExplanation badAccess{
        "Game read memory it shouldn't (a bug in the app or a plugin it loads).",
        "Update the app and its plugins. If it started after a change, undo that change. Reinstalling fixes damaged "
        "installs.",
        "Likely"};
    const CrashExplanation abort{"Game stopped itself on purpose after hitting an error it couldn't handle (often a "
                                 "missing file or bad setting).",
                                 "Update or reinstall it; reset its settings (Uninstaller can find its preference "
                                 "files).",
                                 "Likely"};
    const CrashExplanation killed{"macOS closed Game: its code signature didn't check out, or it ran out of memory.",
                                  "Reinstall the app from its official source. If memory is low, close other apps.",
                                  "Unsure"};
    const CrashExplanation other{"Game crashed.",
                                 "Update or reinstall it. If it keeps happening, Ask Zor with the details.", "Unsure"};
    // Parts of the text are matched, and precedence matters: SIGSEGV beats EXC_CRASH and SIGABRT
    // in the same string, and a SIGKILL for an invalid code signature beats EXC_CRASH. Case counts
    // too, so exc_bad_access gets the general text, as does an empty string.
    const struct
    {
        QString exception;
        CrashExplanation expected;
    } cases[] = {
        {"EXC_BAD_ACCESS / SIGSEGV", badAccess},
        {"EXC_BAD_ACCESS / SIGBUS", badAccess},
        {"SIGSEGV", badAccess},
        {"EXC_CRASH / SIGABRT / SIGSEGV", badAccess},
        {"EXC_CRASH / SIGABRT", abort},
        {"EXC_CRASH", abort},
        {"Terminated (CODESIGNING)", killed},
        {"EXC_CRASH / SIGKILL (Code Signature Invalid)", killed},
        {"EXC_BREAKPOINT / SIGTRAP", other},
        {"exc_bad_access", other},
        {"", other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CrashExplanation::of(Kind::Crash, "Game", 1, c.exception, {}), c.expected)
            << c.exception.toStdString();
}

TEST(CrashExplanation, PanicsFreezesResourcesAndMacOSProcesses)
{
    const QString panicCause = "The whole Mac restarted because the system kernel hit an error. Common causes: a "
                               "driver or kernel extension (kext), faulty RAM or storage, overheating, or on a "
                               "Hackintosh the bootloader setup.";
    const QString panicTry = "Update macOS and drivers, unplug new USB devices, run Apple Diagnostics (hold D at "
                             "startup on Intel, power button on Apple silicon). If it repeats, look at the kexts named "
                             "in the report.";
    const QString restart = "Nothing to do unless it keeps happening; a restart usually clears it.";
    // Advice for a macOS process that keeps failing. Four reports still give the restart text and
    // Unsure; the fifth switches to this one and Likely.
    const auto often = [](int n) {
        return QStringLiteral("It keeps happening (%1 times): update macOS, and check the hardware or driver it "
                              "serves (e.g. bluetoothd → Bluetooth; on a Hackintosh, its kexts). A restart often "
                              "clears it.")
            .arg(n);
    };
    const QString hangTry = "Update the app. If it's a game in CrossOver/Whisky, try another graphics backend or "
                            "Windows version for its bottle. Check Mac health for low memory or heat.";
    // A recognised macOS process gets its own text for hangs, crashes and resource reports alike.
    // Case matters, as finder and Windowserver count as ordinary apps, and a final d isn't enough,
    // as "my old word" shows. A panic goes from Unsure at one report to Likely at two, and its
    // detail is added to the cause. A name holding %1 must come out unchanged.
    const struct
    {
        Kind kind;
        QString app;
        int count;
        QString detail;
        CrashExplanation expected;
    } cases[] = {
        {Kind::Panic, "macOS", 1, "", {panicCause, panicTry, "Unsure from one report"}},
        {Kind::Panic,
         "macOS",
         2,
         "com.vendor.a, net.b",
         {panicCause + " The report names: com.vendor.a, net.b.", panicTry, "Likely, it happened 2 times"}},
        {Kind::Hang,
         "Finder",
         4,
         "",
         {"Finder is part of macOS, not an app you installed. macOS restarts it by itself.", restart, "Unsure"}},
        {Kind::Hang,
         "Finder",
         5,
         "",
         {"Finder is part of macOS, not an app you installed. macOS restarts it by itself.", often(5), "Likely"}},
        {Kind::Crash,
         "bluetoothd",
         1,
         "",
         {"bluetoothd is part of macOS, not an app you installed. macOS restarts it by itself.", restart, "Unsure"}},
        {Kind::Crash,
         "launchd",
         7,
         "",
         {"launchd is part of macOS, not an app you installed. macOS restarts it by itself.", often(7), "Likely"}},
        {Kind::Resource,
         "mds_stores",
         1,
         "",
         {"mds_stores is part of macOS, not an app you installed. macOS restarts it by itself; it was only reported "
          "for heavy use.",
          restart, "Unsure"}},
        {Kind::Resource,
         "Game",
         3,
         "",
         {"macOS flagged Game for using too much CPU, memory or disk writes. It was reported, not always closed.",
          "Update the app; if it's a background helper, check Startup items.", "Certain"}},
        {Kind::Hang,
         "my old word",
         1,
         "",
         {"my old word stopped responding and was closed (or you force-quit it).", hangTry, "Likely"}},
        {Kind::Hang,
         "Windowserver",
         9,
         "",
         {"Windowserver stopped responding and was closed (or you force-quit it).", hangTry, "Likely"}},
        {Kind::Crash,
         "finder",
         1,
         "",
         {"finder crashed.", "Update or reinstall it. If it keeps happening, Ask Zor with the details.", "Unsure"}},
        {Kind::Hang,
         "%1 app",
         1,
         "",
         {"%1 app stopped responding and was closed (or you force-quit it).", hangTry, "Likely"}},
    };
    // The exception stays empty for the whole table, so kind, name, count and detail alone decide
    // the text.
    for (const auto &c : cases)
        EXPECT_EQ(CrashExplanation::of(c.kind, c.app, c.count, {}, c.detail), c.expected) << c.app.toStdString();
}

} // namespace
