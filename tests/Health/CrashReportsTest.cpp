/*
 * Runs the crash report scanner on real files in temporary directories and checks what it reads
 * from them. Folder writes files with a chosen modification time and then calls
 * CrashReports::scan() with a fixed present moment, so the results don't depend on the clock. The
 * helpers ips() and panicBody() build the file contents: a JSON header line followed by a body.
 * The tests cover how kind, application name, exception and detail are found, which files are
 * picked up, how the reports are ordered, and what is left of broken or oversized files.
 */
#include "Monitor/CrashReports.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Passed to scan() as the present moment, so the age window is measured from here and the tests
// give the same result on any day.
const QDateTime kNow(QDate(2024, 6, 12), QTime(12, 0), QTimeZone::utc());
// The character a UTF-8 decoder puts in place of a broken sequence; the read limit test expects
// one where a character is cut in half.
const QString R = QString(QChar::ReplacementCharacter);

// A report folder in a temporary directory.
class Folder
{
public:
    // The reports go into a subfolder of the temporary directory, which has to be created before
    // write() can open a file in it.
    Folder()
        : m_path(m_dir.path() + QStringLiteral("/DiagnosticReports"))
    {
        QDir().mkpath(m_path);
    }
    QString path() const { return m_path; }

    // Creates a report file and returns its full path. The default time lies one hour before kNow,
    // well inside the 60 days that scan() covers by default.
    QString write(const QString &name, const QByteArray &content, const QDateTime &modified = kNow.addSecs(-3600)) const
    {
        const QString file = m_path + QLatin1Char('/') + name;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(file);
        f.write(content);
        // Closing first flushes the content, so no later write can replace the modification time
        // set below.
        f.close();
        // setFileTime() needs an open file. ReadWrite keeps the content, whereas WriteOnly would
        // empty the file again.
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        return file;
    }

    QList<CrashReport> scan(int days = 60) const { return CrashReports::scan({m_path}, days, kNow); }

    // The one report the folder holds.
    CrashReport only() const
    {
        const QList<CrashReport> reports = scan();
        EXPECT_EQ(reports.size(), 1);
        // value(0) gives a default report for an empty list, so a scan that finds nothing fails
        // the check above without reading out of bounds.
        return reports.value(0);
    }

private:
    // Must stay declared before m_path, which is initialised from it. The directory is deleted
    // together with this object, so paths returned by write() are good only while the Folder
    // lives.
    QTemporaryDir m_dir;
    QString m_path;
};

// The layout of an .ips file: the header on the first line, the body after it. An empty header
// still leaves its line break, so the body never moves up to the first line.
QByteArray ips(const QByteArray &header, const QByteArray &body = "{}")
{
    return header + '\n' + body;
}

using Kind = CrashReport::Kind;

// One report file and what it must read as.
struct KindCase
{
    const char *name;
    QByteArray content;
    Kind kind;
    const char *app;
};

// Gives each case a new Folder, so only() meets a single file and cases may reuse a file name.
void expectKinds(const QList<KindCase> &cases)
{
    for (const KindCase &c : cases) {
        Folder folder;
        folder.write(QString::fromUtf8(c.name), c.content);
        const CrashReport r = folder.only();
        // File names repeat in the tables, so the start of the content is printed to tell which
        // case failed.
        EXPECT_EQ(r.kind, c.kind) << c.name << " " << c.content.left(80).constData();
        EXPECT_EQ(r.app, QString::fromUtf8(c.app)) << c.name << " " << c.content.left(80).constData();
    }
}

TEST(CrashReports, ClassifiesByBugTypeThenByName)
{
    // A panic is settled first, by type 210 or by the file name: 210 beats a .hang ending, and
    // "panic" in the name beats 309, in capitals as well. A .hang ending in turn beats 309. Types
    // without a kind of their own, such as 145, end as Crash. Panics are filed under macOS even
    // when the header names an app.
    expectKinds({
        {"Game-2024-06-01-101010.ips", ips(R"({"app_name":"Game","bug_type":"309"})"), Kind::Crash, "Game"},
        {"Game-2024-06-01-101010.ips", ips(R"({"app_name":"Game","bug_type":"210"})"), Kind::Panic, "macOS"},
        {"panic-full-2024-06-01.ips", ips(R"({"app_name":"Game","bug_type":"309"})"), Kind::Panic, "macOS"},
        {"Kernel_2024-06-01_Mac.PANIC.crash", "", Kind::Panic, "macOS"},
        {"odd.panic", "", Kind::Panic, "macOS"},
        {"Game.ips", ips(R"({"bug_type":"298","name":"Game"})"), Kind::Hang, "Game"},
        {"Game.ips", ips(R"({"bug_type":"288","name":"Game"})"), Kind::Hang, "Game"},
        {"Game.ips", ips(R"({"bug_type":"211","name":"Game"})"), Kind::Hang, "Game"},
        {"Game_2024-06-01-101010_Mac.hang", ips(R"({"bug_type":"309"})"), Kind::Hang, "Game"},
        {"Game_2024-06-01-101010_Mac.spin", "Date/Time: 2024-06-01", Kind::Hang, "Game"},
        {"Game_2024-06-01-101010_Mac.hang", ips(R"({"bug_type":"210"})"), Kind::Panic, "macOS"},
        {"Game.ips", ips(R"({"bug_type":"202","name":"Game"})"), Kind::Resource, "Game"},
        {"Game.ips", ips(R"({"bug_type":"385","name":"Game"})"), Kind::Resource, "Game"},
        {"Game_2024-06-01-101010_Mac.cpu_resource.diag", "", Kind::Resource, "Game"},
        {"Game_2024-06-01-101010_Mac.DiskWrites_resource.diag", "", Kind::Resource, "Game"},
        {"Game_2024-06-01-101010_Mac.wakeups_resource.ips", "", Kind::Resource, "Game"},
        {"Game.diag", ips(R"({"bug_type":"145"})"), Kind::Crash, "Game"},
        {"Game.ips", ips(R"({"bug_type":309,"name":"Game"})"), Kind::Crash, "Game"},
    });
}

TEST(CrashReports, ApplicationNameFallsBackFromHeaderToFileName)
{
    // The order is app_name, then name, then the file name; a value that isn't a string, such as 7
    // or null, is passed over. The file name is cut at a separator followed by a date:
    // Acme.2024-05-01 gives Acme. If nothing stands before the separator the result is Unknown. A
    // name that starts with the date itself, or has the year 1999, only loses its suffix.
    const struct
    {
        const char *name;
        QByteArray header;
        const char *app;
    } cases[] = {
        {"File-2024-06-01-101010.ips", R"({"app_name":"App","name":"Proc"})", "App"},
        {"File-2024-06-01-101010.ips", R"({"app_name":7,"name":"Proc"})", "Proc"},
        {"File-2024-06-01-101010.ips", R"({"app_name":null})", "File"},
        {"Acme Notes_2024-05-01-093000_Mac.crash", "Process:  Acme Notes [123]", "Acme Notes"},
        {"Acme.2024-05-01.crash", "not json", "Acme"},
        {"_2024-05-01-093000_Mac.crash", "not json", "Unknown"},
        {"2024-05-01-093000.crash", "not json", "2024-05-01-093000"},
        {"Tool-1999-05-01.crash", "not json", "Tool-1999-05-01"},
        {"Émile-2024-05-01-093000.ips", "", "Émile"},
    };
    for (const auto &c : cases) {
        Folder folder;
        folder.write(QString::fromUtf8(c.name), ips(c.header));
        EXPECT_EQ(folder.only().app, QString::fromUtf8(c.app)) << c.name;
    }
}

TEST(CrashReports, ReadsTheExceptionFromTheBody)
{
    // Type and signal are joined in that order whatever the order of the keys, and a signal that
    // isn't a string is left out. An empty exception object still counts as present, so it gives
    // an empty string and the termination isn't consulted. An exception that isn't an object is
    // ignored, and then the termination's namespace is used if there is one.
    const struct
    {
        QByteArray body;
        std::optional<QString> exception;
    } cases[] = {
        {R"({"exception":{"type":"EXC_BAD_ACCESS","signal":"SIGSEGV"}})", "EXC_BAD_ACCESS / SIGSEGV"},
        {R"({"exception":{"signal":"SIGABRT","type":"EXC_CRASH"}})", "EXC_CRASH / SIGABRT"},
        {R"({"exception":{"type":"EXC_BREAKPOINT","signal":5}})", "EXC_BREAKPOINT"},
        {R"({"exception":{},"termination":{"namespace":"CODESIGNING"}})", ""},
        {R"({"termination":{"namespace":"CODESIGNING","code":2}})", "Terminated (CODESIGNING)"},
        {R"({"termination":{"code":2}})", std::nullopt},
        {R"({"exception":"EXC_BAD_ACCESS","termination":{"namespace":"DYLD"}})", "Terminated (DYLD)"},
        {R"({"uptime":1})", std::nullopt},
        {"Exception Type:  EXC_BAD_ACCESS (SIGSEGV)", std::nullopt},
        {"", std::nullopt},
        // Cut off after the exception: what was read still counts.
        {R"({"exception":{"type":"EXC_BAD_ACCESS","signal":"SIGBUS"},"threads":[{"frames":[{"symbol":"ma)",
         "EXC_BAD_ACCESS / SIGBUS"},
        {R"({"exception":{"type":"EXC_BAD_ACCESS","sig)", std::nullopt},
    };
    for (const auto &c : cases) {
        Folder folder;
        folder.write("App-2024-06-01-101010.ips", ips(R"({"app_name":"App","bug_type":"309"})", c.body));
        const CrashReport r = folder.only();
        EXPECT_EQ(r.exception, c.exception) << c.body.constData();
        // Detail is filled from the kexts of a panic, so a crash must leave it unset.
        EXPECT_EQ(r.detail, std::nullopt);
        EXPECT_EQ(r.kind, Kind::Crash);
    }
}

// Wraps a panic text in the JSON body of a panic report, spread over several lines.
QByteArray panicBody(const QString &panicString)
{
    // Backslashes have to be escaped first; done later, the ones added for quotes, line breaks and
    // tabs would be doubled.
    QByteArray escaped =
        panicString.toUtf8().replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\t', "\\t");
    return "{\n  \"build\" : \"macOS 14.6.1 (23G93)\",\n  \"panicString\" : \"" + escaped
           + "\",\n  \"bug_type\" : \"210\"\n}\n";
}

// Holds what the kext reader has to sort out: Apple's own kexts, dependency lines, a blank line
// and a duplicate. Five distinct names remain: zeta, alpha, mid, beta and gamma. They are sorted
// and the first four kept, so net.vendor.mid drops out because "net" sorts after "com".
const QString kKextBlock = QStringLiteral(
    "panic(cpu 2 caller 0xfffffe0024d8b1f0): \"timed out\" @Foo.cpp:12\n"
    "Panicked thread: 0xfffffe1b2d7f06a8, backtrace: 0xfffffe8ff44b7640, tid: 402\n"
    "      Kernel Extensions in backtrace:\n"
    "         com.apple.iokit.IOUSBHostFamily(1.2)[4B6D8F0A]@0xfffffe0024d50000->0xfffffe0024e1bfff\n"
    "            dependency: com.apple.driver.AppleUSBHostMergeProperties(1.2)[7A9C1E3B]@0xfffffe0024c3c000\n"
    "         com.vendor.zeta(1.0)\n"
    "            dependency: org.vendor.Base(2.0)[AB]@0x1\n"
    "\n"
    "         com.vendor.alpha(3.1)\n"
    "         net.vendor.mid(1)\n"
    "         com.vendor.alpha(3.1)\n"
    "         com.vendor.beta(2)\n"
    "         com.vendor.gamma(2)\n"
    "last started kext at 147: net.vendor.late\t2.0.9\n"
    "loaded kexts:\n"
    "net.vendor.late\t2.0.9\n");

TEST(CrashReports, PanicsGiveTheirPanicLineAndKexts)
{
    // In the JSON form the first line with text is used, so leading line breaks are skipped, and
    // without a panic string the exception's type steps in. Lines are cut at 160 characters: "
    // mid-line panic(cpu 0): " takes 25 of them, which leaves room for 135 of the 300 letters.
    // Leading blanks are kept in the text form, and a later line with the marker is ignored.
    const struct
    {
        const char *name;
        QByteArray content;
        std::optional<QString> exception;
        std::optional<QString> detail;
    } cases[] = {
        {"panic-full-2024-06-07-081522.0002.panic", ips(R"({"bug_type":"210"})", panicBody(kKextBlock)),
         "panic(cpu 2 caller 0xfffffe0024d8b1f0): \"timed out\" @Foo.cpp:12",
         "com.vendor.alpha, com.vendor.beta, com.vendor.gamma, com.vendor.zeta"},
        {"a.panic", ips(R"({"bug_type":"210"})", panicBody("\n\nfirst words\nsecond")), "first words", std::nullopt},
        {"a.panic", ips(R"({"bug_type":"210"})", panicBody("\n\n")), std::nullopt, std::nullopt},
        {"a.panic", ips(R"({"bug_type":"210"})", R"({"exception":{"type":"EXC_GUARD"}})"), "EXC_GUARD", std::nullopt},
        {"a.panic", ips(R"({"bug_type":"210"})", panicBody(QString(300, 'x'))), QString(160, 'x'), std::nullopt},
        // Text form: the first line holding "panic(" and the kexts of the whole text.
        {"Kernel_2023-11-20-171203_Mac.panic", ("Header line\n\n" + kKextBlock).toUtf8(),
         "panic(cpu 2 caller 0xfffffe0024d8b1f0): \"timed out\" @Foo.cpp:12",
         "com.vendor.alpha, com.vendor.beta, com.vendor.gamma, com.vendor.zeta"},
        {"Kernel.panic", "  mid-line panic(cpu 0): " + QByteArray(300, 'y') + "\nnext panic(cpu 1)\n",
         "  mid-line panic(cpu 0): " + QString(135, 'y'), std::nullopt},
        {"Kernel.panic", "no marker here\n", std::nullopt, std::nullopt},
        {"Kernel.panic", "", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        Folder folder;
        folder.write(c.name, c.content);
        const CrashReport r = folder.only();
        EXPECT_EQ(r.kind, Kind::Panic) << c.name;
        EXPECT_EQ(r.app, "macOS");
        EXPECT_EQ(r.exception, c.exception) << c.content.left(200).constData();
        EXPECT_EQ(r.detail, c.detail) << c.content.left(200).constData();
    }
}

TEST(CrashReports, T2PanicsCarryTheirTextUnderItsMacOSName)
{
    // The panic text as the body's JSON string holds it (escaped).
    const QByteArray text =
        "panic(cpu 0 caller 0xffffff801a2b3c4d): \\\"AMDRadeonX6000: GPU restart failed\\\"@/AppleInternal/Library/"
        "BuildRoots/a/Library/Caches/com.apple.xbs/Sources/GPUDriversAMD/AMDRadeonX6000.cpp:2310\\n"
        "Backtrace (CPU 0), panicked thread: 0xffffff86a3e6b540, Frame : Return Address\\n"
        "0xffffffa0b3e3b6a0 : 0xffffff801a2b3c4d mach_kernel : _handle_debugger_trap + 0x49d\\n"
        "      Kernel Extensions in backtrace:\\n"
        "         com.apple.kext.AMDRadeonX6000(4.0.8)[1F2E3D4C-5B6A-3978-8695-A4B3C2D1E0F9]@0xffffff7f9c1a0000"
        "->0xffffff7f9c7fffff\\n"
        "         com.grindlabs.driver.ProPadHID(3.1.4)[1C3E5A7B-9D1F-3C5E-A7B9-2D4F6A8C0E1B]@0xffffff7f9d000000"
        "->0xffffff7f9d013fff\\n\\n"
        "Process name corresponding to current thread: Starfall Tactics\\n"
        "Mac OS version:\\n23G93\\n";
    const QByteArray header = R"x({"bug_type":"210","timestamp":"2024-06-09 22:14:03.00 +0200","os_version":"macOS 14.6.1 (23G93)","roots_installed":0,"incident_id":"3B7D9F1A-2C4E-4A6B-8D0F-1E3A5C7E9B2D"})x";
    // Same shape as panicBody(), but the text sits under macOSPanicString and is already escaped,
    // so it is inserted as it stands.
    const QByteArray t2 = "{\n  \"build\" : \"macOS 14.6.1 (23G93)\",\n  \"product\" : \"MacBookPro16,1\",\n"
                          "  \"incident\" : \"3B7D9F1A-2C4E-4A6B-8D0F-1E3A5C7E9B2D\",\n"
                          "  \"macOSProcessedStackshotData\" : \"U3RhY2tzaG90\",\n"
                          "  \"macOSPanicString\" : \"" + text + "\",\n  \"bug_type\" : \"210\"\n}\n";
    Folder folder;
    folder.write("panic-full-2024-06-09-221403.0003.panic", ips(header, t2));
    const CrashReport r = folder.only();
    EXPECT_EQ(r.kind, Kind::Panic);
    EXPECT_EQ(r.exception, "panic(cpu 0 caller 0xffffff801a2b3c4d): \"AMDRadeonX6000: GPU restart failed\"@/AppleInternal/"
                           "Library/BuildRoots/a/Library/Caches/com.apple.xbs/Sources/GPUDrivers"); // cut at 160
    // The Radeon kext is Apple's by its com.apple prefix and is left out, although the panic line
    // mentions it.
    EXPECT_EQ(r.detail, "com.grindlabs.driver.ProPadHID");

    // Where both are written, the panic string itself counts.
    Folder both;
    QByteArray withPanicString = t2;
    // Puts a panicString member in front of bug_type and leaves macOSPanicString where it is, so
    // the body now holds both.
    withPanicString.replace("  \"bug_type\"", "  \"panicString\" : \"panic(cpu 1 caller 0x1): bridge\",\n  \"bug_type\"");
    both.write("panic-full-2024-06-09-221403.0004.panic", ips(header, withPanicString));
    EXPECT_EQ(both.only().exception, "panic(cpu 1 caller 0x1): bridge");
    // The new panic string lists no kexts, and the list in macOSPanicString must not be used to
    // fill the gap.
    EXPECT_EQ(both.only().detail, std::nullopt);
}

TEST(CrashReports, KextListReadsTwelveLinesAfterTheMarker)
{
    // Writes the block as a text panic and returns the detail read from it. A new Folder per call
    // keeps the blocks apart.
    const auto detail = [](const QString &block) {
        Folder folder;
        folder.write("k.panic", block.toUtf8());
        return folder.only().detail;
    };
    // Indentation by space or by tab makes no difference; both names are Apple's, so nothing
    // remains.
    EXPECT_EQ(detail("Kernel Extensions in backtrace:\n com.apple.a(1)\n\tcom.apple.b(2)\n"), std::nullopt);
    // A name is the first non-empty piece before an opening bracket and must contain a dot. So
    // "(org.paren.First)" keeps its closing bracket, ".(1)" gives a lone dot, and "((" and
    // "nodots(1)" give nothing.
    EXPECT_EQ(detail("Kernel Extensions in backtrace:\n(org.paren.First)\n((\nnodots(1)\n.(1)\n"),
              "., org.paren.First)");
    EXPECT_EQ(
        detail("Kernel Extensions in backtrace:\n dependency: org.vendor.Base(2)\nloaded kexts:\norg.vendor.Base\t2\n"),
        std::nullopt);
    // The marker is matched with its capitals, so this block has no kext list.
    EXPECT_EQ(detail("kernel extensions in backtrace:\n com.vendor.a(1)\n"), std::nullopt);
    // Each round adds a line break before and after its kext, so blank lines separate the entries.
    // They don't count towards the twelve: the eleven kexts use eleven places and leave one free.
    QString twelve = "Kernel Extensions in backtrace:";
    for (int i = 1; i <= 11; ++i)
        twelve += QStringLiteral("\n com.apple.k%1(1)\n").arg(i);
    EXPECT_EQ(detail(twelve + "\n com.vendor.twelfth(1)\n"), "com.vendor.twelfth");
    // Here k12 takes the last place, so the vendor kext after it is out of reach.
    EXPECT_EQ(detail(twelve + "\n com.apple.k12(1)\n com.vendor.thirteenth(1)\n"), std::nullopt);
}

TEST(CrashReports, ScanWindowEndsStrictlyAfterTheCutOff)
{
    Folder folder;
    // Seven days before kNow, which is noon UTC on 5 June 2024. A file dated exactly then is left
    // out, one second later is enough to be kept, and a date in the future isn't filtered.
    const QDateTime cutoff = kNow.addSecs(-7 * 86400);
    folder.write("AtCutoff.crash", "", cutoff);
    folder.write("SecondLater.crash", "", cutoff.addSecs(1));
    folder.write("Future.crash", "", kNow.addDays(30));
    folder.write("Old.crash", "", cutoff.addDays(-1));
    QStringList apps;
    for (const CrashReport &r : folder.scan(7))
        apps << r.app;
    EXPECT_EQ(apps, QStringList({"Future", "SecondLater"}));
}

TEST(CrashReports, ReadsOnlyReportFilesDirectlyInsideTheFolders)
{
    Folder folder;
    // Neither this file nor Mixed.Crash is expected below: the suffix has to be in lower case.
    folder.write("Upper.IPS", "");
    folder.write("Mixed.Crash", "");
    folder.write("notes.txt", "");
    folder.write("noextension", "");
    folder.write("Kept.spin", "");
    QDir(folder.path()).mkdir("Retired");
    // A directory whose name ends like a report must be passed over, just as the reports inside
    // Retired must not be found.
    QDir(folder.path()).mkdir("Folder.ips");
    Folder inner;
    // A valid report one level down, which would show up in the result if the scan went into
    // subfolders.
    QFile::rename(inner.write("Inside.ips", ""), folder.path() + "/Retired/Inside.ips");
    // A FIFO named like a report is never opened for reading, so the scan cannot block on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path() + "/Pipe-2024-06-01-101010.ips").constData(), 0644), 0);
    // A link to a report is followed and named after the link, so the same content appears as Kept
    // and as Link. The dangling link below has no file to read and gives nothing.
    QFile::link(folder.path() + "/Kept.spin", folder.path() + "/Link.crash");
    QFile::link(folder.path() + "/missing", folder.path() + "/Dangling.crash");

    QStringList apps;
    for (const CrashReport &r : folder.scan())
        apps << r.app;
    // Sorted here because this test is about which files are read, not about their order.
    apps.sort();
    EXPECT_EQ(apps, QStringList({"Kept", "Link"}));
}

TEST(CrashReports, MissingOrUnlistableFoldersGiveNothing)
{
    Folder folder;
    // A valid report file passed where a folder is expected; scan() must return an empty list
    // instead of reading it as a report.
    const QString notAFolder = folder.write("plain.ips", "");
    EXPECT_TRUE(CrashReports::scan({folder.path() + "/missing", notAFolder}, 60, kNow).isEmpty());
}

TEST(CrashReports, NewestFirstAndEqualDatesKeepTheUserFolderFirst)
{
    Folder user, system;
    const QDateTime t = kNow.addDays(-2);
    // B is written before A but expected after it, so files of equal date within a folder go by
    // name and not by creation.
    system.write("B.crash", "", t);
    system.write("A.crash", "", t);
    user.write("Z.crash", "", t);
    user.write("Newest.crash", "", t.addSecs(60));
    user.write("Oldest.crash", "", t.addSecs(-60));
    QStringList apps;
    // The position in this list breaks ties between folders: Z comes before A and B because its
    // folder is passed first.
    for (const CrashReport &r : CrashReports::scan({user.path(), system.path()}, 60, kNow))
        apps << r.app;
    EXPECT_EQ(apps, QStringList({"Newest", "Z", "A", "B", "Oldest"}));
    const CrashReport first = CrashReports::scan({user.path()}, 60, kNow).front();
    // The full path serves as the identifier, so reports of the same name in two folders stay
    // distinct.
    EXPECT_EQ(first.id, user.path() + "/Newest.crash");
    EXPECT_EQ(first.file, first.id);
    EXPECT_EQ(first.date, t.addSecs(60));
}

TEST(CrashReports, BadInputGivesWhatCouldBeRead)
{
    // Repeatable noise: 131 is odd, so any 256 bytes in a row contain each byte value once, NUL
    // and line break included.
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage.append(char((i * 131 + 7) % 256));
    // A header that breaks off still gives the members read up to there: Cut from the first case,
    // type 210 from the second, which lacks just its closing brace. The explicit length of 18
    // keeps the bytes after the NUL, at which the array would otherwise end. That header's name
    // isn't used, and the file name Nul takes its place.
    expectKinds({
        {"Trunc-2024-06-01-101010.ips", R"({"app_name":"Cut","bug_ty)", Kind::Crash, "Cut"},
        {"Trunc-2024-06-01-101010.ips", R"({"app_name":"Cut","bug_type":"210")", Kind::Panic, "macOS"},
        {"Garbage-2024-06-01-101010.ips", garbage, Kind::Crash, "Garbage"},
        {"Empty-2024-06-01-101010.ips", "", Kind::Crash, "Empty"},
        {"Keys-2024-06-01-101010.ips", ips(R"({"timestamp":"2024-06-01"})", R"({"threads":[]})"), Kind::Crash, "Keys"},
        {"Nul.ips", QByteArray("{\"name\":\"N\0ul\"}\n{}", 18), Kind::Crash, "Nul"},
    });
}

TEST(CrashReports, ReportsLargerThanTheReadLimit)
{
    Folder folder;
    // A crash whose body runs past the limit: classified from its header, its
    // exception still read from the part before the limit.
    QByteArray body = R"({"exception":{"type":"EXC_BAD_ACCESS","signal":"SIGSEGV"},"threads":[)";
    // Grows the frames to at least 400000 bytes, twice the 200000 the last file below is built
    // around, so the end of the JSON is not reached.
    while (body.size() < 400000)
        body += R"x({"id":12,"frames":[{"imageOffset":52872,"symbol":"Renderer::draw()","imageIndex":0}]},)x";
    // Each thread ends in a comma, so an empty object closes the list and the body as a whole
    // stays valid JSON.
    body += "{}]}";
    folder.write("Big Game-2024-06-01-101010.ips", ips(R"({"app_name":"Big Game","bug_type":"309"})", body));
    // A panic whose panic string comes before a long stackshot.
    QByteArray panic = panicBody(kKextBlock);
    // Inserted before the closing brace, with a leading comma because the member before it has
    // none. The panic string stays in front and is read although the object never ends within the
    // limit.
    panic.insert(panic.lastIndexOf('}'),
                 ",\n  \"macOSProcessedStackshotData\" : \"" + QByteArray(500000, 'A') + "\"\n");
    folder.write("panic-full-2024-06-01-101010.0001.panic", ips(R"({"bug_type":"210"})", panic));
    // A text panic whose line is cut inside a two-byte character.
    QByteArray text = QByteArray(199899, '.') + '\n';
    // 199900 bytes are already there and the marker takes 14, so 85 letters bring the total to
    // 199999. The first byte of the two-byte character is then the last of 200000.
    text += "panic(cpu 0): " + QByteArray(200000 - 1 - text.size() - 14, 'e') + "\xc3\xa9 and more\n";
    // Guards the arithmetic above: if the character moved, the cut would no longer split it and
    // the last check would prove nothing.
    ASSERT_EQ(text.indexOf("\xc3\xa9"), 199999);
    folder.write("Kernel_2024-06-01.panic", text);

    const QList<CrashReport> reports = folder.scan();
    ASSERT_EQ(reports.size(), 3);
    for (const CrashReport &r : reports) {
        if (r.app == "Big Game") {
            EXPECT_EQ(r.kind, Kind::Crash);
            EXPECT_EQ(r.exception, "EXC_BAD_ACCESS / SIGSEGV");
        } else if (r.id.endsWith(".0001.panic")) {
            EXPECT_EQ(r.exception, "panic(cpu 2 caller 0xfffffe0024d8b1f0): \"timed out\" @Foo.cpp:12");
            EXPECT_EQ(r.detail, "com.vendor.alpha, com.vendor.beta, com.vendor.gamma, com.vendor.zeta");
        } else {
            // The line ends at the read limit, well short of 160 characters: 14 for the marker, 85
            // letters and one replacement character for the lone first byte.
            EXPECT_EQ(r.exception, "panic(cpu 0): " + QString(85, 'e') + R);
        }
    }
}

} // namespace
