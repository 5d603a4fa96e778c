/*
 * Runs Cleaner against the home folder that a SimMac provides and checks what it measures, lists
 * and moves to the Trash. The tests that scan first call emptyCleanables, lay out their own files
 * with writeFile, then look a category up by its id. The cleaning tests hand such categories, or
 * ones built by hand, to Cleaner::clean. Several of them delete files, swap a folder for a link or
 * start a process between the scan and the clean, because a scan result is a list of paths that
 * can be out of date when it is used.
 */
#include "Maintenance/Cleaner.h"
#include "Platform/Plist.h"

#include "support/SimMac.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Creates the parent folders as well, so callers can name a deep path directly. A positive
// ageSeconds sets both the access and the modification time that far into the past; with 0 the
// file keeps the time of writing. The ASSERT returns from this helper alone: after a failed open
// the test is marked failed but its body goes on.
void writeFile(const QString &path, qint64 bytes, qint64 ageSeconds = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'z'));
    f.close();
    if (ageSeconds > 0) {
        const qint64 when = QDateTime::currentSecsSinceEpoch() - ageSeconds;
        utimbuf times{when, when};
        ::utime(QFile::encodeName(path).constData(), &times);
    }
}

// Reads the disk space of one entry the way the size tests expect it: st_blocks counts units of
// 512 bytes, so a file holding 8 blocks gives 4096 whatever its length. lstat describes a link
// itself, not its target. A path that can't be read gives -1, which can't be mistaken for the 0
// that an absent item is expected to have.
qint64 blocksOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// Sorting makes the comparisons independent of the order in which the scan lists a folder. QString
// orders by character code, so expected lists have to put names with a leading dot first and
// capitals before small letters.
QStringList names(const QStringList &paths)
{
    QStringList n;
    for (const QString &p : paths)
        n << QFileInfo(p).fileName();
    n.sort();
    return n;
}

// Returns a reference into the list passed in. With a temporary list, such as a direct call to
// Cleaner::scan(), it can be used within the same expression or copied, but must not be kept. An
// unknown id throws, which fails the test instead of comparing against a made-up empty category.
const CleanCategory &category(const QList<CleanCategory> &all, const QString &id)
{
    for (const CleanCategory &c : all)
        if (c.id == id)
            return c;
    throw std::runtime_error("no category " + id.toStdString());
}

// A fresh simulated Mac holds caches, logs and installers; these cases start from
// folders of their own.
void emptyCleanables(const SimMac &mac)
{
    const QString lib = mac.home() + QStringLiteral("/Library");
    for (const QString &folder : {lib + "/Caches", lib + "/Logs", mac.home() + "/Downloads",
                                  lib + "/Developer", lib + "/Application Support/Steam/steamapps/shadercache"}) {
        QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = dir.filePath(name);
            // This folder has to survive: MovesItemsToTheTrashAndCountsTheOnesThatFailed later
            // expects it to be the one entry left in Logs. The comparison is case-sensitive.
            if (name == QLatin1String("DiagnosticReports"))
                continue;
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
}

// A process whose executable lies in an application bundle with this identifier.
class RunningApp
{
public:
    // Builds a minimal bundle whose Info.plist carries the identifier and whose executable is a
    // copy of /bin/sleep, so that a real process runs from a path inside the bundle. It sleeps for
    // 60 seconds, and what a test does while the application counts as running has to fit in that
    // time. Waiting for the start ensures that the process exists before the caller goes on to
    // scan or clean.
    RunningApp(const QString &folder, const QString &identifier)
    {
        const QString bundle = folder + QStringLiteral("/Example.app");
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
                         QVariantMap{{QStringLiteral("CFBundleIdentifier"), identifier}});
        const QString exe = bundle + QStringLiteral("/Contents/MacOS/Example");
        QFile::copy(QStringLiteral("/bin/sleep"), exe);
        m_process.start(exe, {QStringLiteral("60")});
        m_process.waitForStarted();
    }
    ~RunningApp() { quit(); }
    // Waiting after the kill matters: a scan straight after quit() must no longer find the
    // process. The destructor calls this again after an explicit quit(), and on a process that has
    // already ended both calls have no effect.
    void quit()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace

TEST(CleanerSize, CountsAllocatedBlocksAndNeverFollowsLinks)
{
    SimMac mac;
    const QString t = mac.tempDir() + QStringLiteral("/sizes");
    writeFile(t + "/one-byte", 1);
    QDir().mkpath(t + "/empty");
    writeFile(t + "/Game.app/Contents/MacOS/Game", 70000);
    writeFile(t + "/Game.app/Contents/Resources/deep/data.bin", 5000);
    writeFile(t + "/Game.app/Contents/.hidden", 10);
    // 1 << 20 is 1,048,576 bytes, far more than a link takes up, so following either link below
    // would show clearly in the result.
    writeFile(t + "/big/blob", 1 << 20);
    QFile::link(t + "/big/blob", t + "/link-to-file");
    QDir().mkpath(t + "/holder");
    QFile::link(t + "/big", t + "/holder/link-to-folder");

    // Only the three files are added up; the folders between them count for nothing, in line with
    // the 0 expected for the empty folder. The hidden file is part of the sum.
    const qint64 bundle = blocksOf(t + "/Game.app/Contents/MacOS/Game")
                          + blocksOf(t + "/Game.app/Contents/Resources/deep/data.bin")
                          + blocksOf(t + "/Game.app/Contents/.hidden");
    struct Case { QString path; qint64 bytes; };
    const QList<Case> cases = {
        {t + "/missing", 0},
        {t + "/empty", 0},
        {t + "/one-byte", blocksOf(t + "/one-byte")},
        {t + "/Game.app", bundle},
        {t + "/link-to-file", blocksOf(t + "/link-to-file")},
        {t + "/holder", blocksOf(t + "/holder/link-to-folder")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Cleaner::size(c.path), c.bytes) << c.path.toStdString();
    // These two bounds don't depend on blocksOf: a single byte still takes at least one 512-byte
    // block, and the link must stay well below the size of its target.
    EXPECT_GE(Cleaner::size(t + "/one-byte"), 512);
    EXPECT_LT(Cleaner::size(t + "/link-to-file"), 1 << 20);
}

TEST(CleanerScan, PicksEntriesByEachCategorysRules)
{
    SimMac mac;
    emptyCleanables(mac);
    const QString lib = mac.home() + "/Library";
    // com.applesauce is expected in the result while com.apple.Safari is not, so a bare
    // "com.apple" prefix is not enough to leave a folder out. Neither Zorvek nor the two spellings
    // of dev.zorvek.mac may be listed, which makes that match independent of case.
    for (const char *name : {"com.apple.Safari", "com.applesauce", "com.example.tool", "Zorvek", "dev.zorvek.mac",
                             "DEV.Zorvek.Mac", ".hidden-cache"})
        writeFile(lib + "/Caches/" + name + "/cache.db", 100);
    // Here case does count: DiagnosticReports is left out, the small-letter spelling is an
    // ordinary log folder. The two are separate folders only on a file system that distinguishes
    // case.
    writeFile(lib + "/Logs/DiagnosticReports/old.ips", 100);
    writeFile(lib + "/Logs/diagnosticreports/other.log", 100);
    writeFile(lib + "/Logs/app.log", 100);
    const qint64 day = 86400;
    // The age limit lies between the 2 days of Fresh.dmg, which is left out, and the 4 days of the
    // others. Setup.DMG shows that the extension matches in any case, and Setup.dmg.zip that the
    // last extension decides.
    writeFile(mac.home() + "/Downloads/Setup.DMG", 100, 4 * day);
    writeFile(mac.home() + "/Downloads/Fresh.dmg", 100, 2 * day);
    writeFile(mac.home() + "/Downloads/Setup.dmg.zip", 100, 4 * day);
    writeFile(mac.home() + "/Downloads/Tool.mpkg", 100, 4 * day);
    writeFile(mac.home() + "/Downloads/Notes.txt", 100, 4 * day);
    writeFile(mac.home() + "/Downloads/Folder.pkg/Contents/Archive.pax", 300000);
    // The folder's time has to be set after its contents are written, because creating an entry in
    // it makes it new again. Archive.pax itself stays new, so Folder.pkg qualifies by its own time
    // and not by that of its contents.
    utimbuf old{QDateTime::currentSecsSinceEpoch() - 5 * day, QDateTime::currentSecsSinceEpoch() - 5 * day};
    ::utime(QFile::encodeName(mac.home() + "/Downloads/Folder.pkg").constData(), &old);
    // Chosen to outweigh all the rest, the 300,000-byte package included, for the size comparison
    // at the end of this test.
    writeFile(lib + "/Application Support/Steam/steamapps/shadercache/730/cache.bin", 4000000);

    const QList<CleanCategory> all = Cleaner::scan();
    QStringList ids;
    for (const CleanCategory &c : all)
        ids << c.id;
    // The order is part of the check, and a category with nothing to clean is still returned:
    // xcode has no items here.
    EXPECT_EQ(ids, QStringList({"caches", "logs", "xcode", "installers", "shaders"}));

    EXPECT_EQ(names(category(all, "caches").items), QStringList({".hidden-cache", "com.applesauce", "com.example.tool"}));
    EXPECT_EQ(names(category(all, "logs").items), QStringList({"app.log", "diagnosticreports"}));
    EXPECT_TRUE(category(all, "xcode").items.isEmpty());
    EXPECT_EQ(category(all, "xcode").bytes, 0);
    EXPECT_EQ(names(category(all, "installers").items), QStringList({"Folder.pkg", "Setup.DMG", "Tool.mpkg"}));
    EXPECT_GE(category(all, "installers").bytes, 300000);

    const CleanCategory &shaders = category(all, "shaders");
    EXPECT_FALSE(shaders.recommended);
    EXPECT_TRUE(shaders.caution.has_value());
    // The bytes a category reports must equal the sizes of its items measured one by one, so the
    // total shown and the items moved can't drift apart.
    for (const CleanCategory &c : all) {
        qint64 sum = 0;
        for (const QString &item : c.items)
            sum += Cleaner::size(item);
        EXPECT_EQ(c.bytes, sum) << c.id.toStdString();
        if (c.id != "shaders") {
            EXPECT_LT(c.bytes, shaders.bytes);
        }
    }
}

TEST(CleanerScan, XcodeFoldersAreJoinedInOrder)
{
    SimMac mac;
    emptyCleanables(mac);
    const QString dev = mac.home() + "/Library/Developer";
    // The three files are written in the reverse of the expected order, so neither creation time
    // nor alphabet can produce the result by chance. The names are collected without the names()
    // helper, since its sorting would hide the order being checked.
    writeFile(dev + "/CoreSimulator/Caches/dyld/x", 10);
    writeFile(dev + "/Xcode/iOS DeviceSupport/17.5 (21F79)/x", 10);
    writeFile(dev + "/Xcode/DerivedData/Game-abc/x", 10);
    const QList<CleanCategory> all = Cleaner::scan();
    QStringList got;
    for (const QString &p : category(all, "xcode").items)
        got << QFileInfo(p).fileName();
    EXPECT_EQ(got, QStringList({"Game-abc", "17.5 (21F79)", "dyld"}));
}

TEST(CleanerScan, RunningApplicationsCacheIsKeptUntilItQuits)
{
    SimMac mac;
    emptyCleanables(mac);
    const QString caches = mac.home() + "/Library/Caches";
    // The folder's capitals differ from the running application's identifier and it must still be
    // recognised as its cache. The ShipIt folder merely starts with the identifier and stays
    // listed, so the whole name has to match.
    writeFile(caches + "/Com.Example.App/c", 10);
    writeFile(caches + "/com.example.app.ShipIt/c", 10);

    RunningApp app(mac.tempDir(), "com.example.app");
    EXPECT_EQ(names(category(Cleaner::scan(), "caches").items), QStringList({"com.example.app.ShipIt"}));
    app.quit();
    EXPECT_EQ(names(category(Cleaner::scan(), "caches").items),
              QStringList({"Com.Example.App", "com.example.app.ShipIt"}));
}

TEST(CleanerClean, MovesItemsToTheTrashAndCountsTheOnesThatFailed)
{
    SimMac mac;
    emptyCleanables(mac);
    const QString logs = mac.home() + "/Library/Logs";
    writeFile(logs + "/a.log", 5000);
    writeFile(logs + "/folder/b.log", 9000);
    writeFile(logs + "/gone.log", 100);
    // With "a.log" and "a 2.log" already in the Trash, the next free name is "a 3.log", which is
    // checked below.
    writeFile(mac.home() + "/.Trash/a.log", 1);
    writeFile(mac.home() + "/.Trash/a 2.log", 1);
    CleanCategory c = category(Cleaner::scan(), "logs");
    ASSERT_EQ(c.items.size(), 3);
    // Measured before the clean, since afterwards the paths are empty. gone.log is not part of it:
    // it is deleted after the scan and must be counted as failed, with no bytes.
    const qint64 expected = Cleaner::size(logs + "/a.log") + Cleaner::size(logs + "/folder");
    QFile::remove(logs + "/gone.log");
    mac.clearLog();

    const Cleaner::CleanResult r = Cleaner::clean({c});
    EXPECT_EQ(r.moved, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.bytes, expected);
    // The values stand for id, moved, bytes and failed: two items moved, one failed. With a single
    // category they repeat the overall totals.
    EXPECT_EQ(r.categories, QList<Cleaner::CategoryOutcome>({{"logs", 2, expected, 1}}));
    EXPECT_EQ(QDir(logs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"DiagnosticReports"}));
    EXPECT_TRUE(QFile::exists(mac.home() + "/.Trash/a 3.log"));
    EXPECT_TRUE(QFile::exists(mac.home() + "/.Trash/folder/b.log"));
    // Files move by file operations: no tool, shell included, ran.
    EXPECT_TRUE(mac.log().isEmpty());

    const Cleaner::CleanResult none = Cleaner::clean({});
    EXPECT_EQ(std::tuple(none.moved, none.bytes, none.failed), std::tuple(0, qint64(0), 0));
    const Cleaner::CleanResult empty = Cleaner::clean(CleanCategory::all());
    EXPECT_EQ(std::tuple(empty.moved, empty.bytes, empty.failed), std::tuple(0, qint64(0), 0));
}

// A "Library/Logs" that is a link leads out of the home folder: the scan lists
// nothing there, and what was listed before it became one is not moved. A link
// inside Logs goes to the Trash as itself.
TEST(CleanerClean, NothingIsMovedThroughALinkOutOfTheHomeFolder)
{
    SimMac mac;
    emptyCleanables(mac);
    const QString logs = mac.home() + "/Library/Logs";
    const QString outside = mac.tempDir() + "/outside";
    // Bears the same name as the file in Logs, so that logs/x.log still leads to an existing file
    // once Logs has become a link. The refusal below can then not be explained by a missing file.
    writeFile(outside + "/x.log", 100);
    writeFile(logs + "/x.log", 100);
    ASSERT_TRUE(QFile::link(outside, logs + "/linked"));
    const CleanCategory scanned = category(Cleaner::scan(), "logs");
    EXPECT_EQ(names(scanned.items), QStringList({"linked", "x.log"}));

    const Cleaner::CleanResult linkMoved = Cleaner::clean({scanned});
    EXPECT_EQ(std::tuple(linkMoved.moved, linkMoved.failed), std::tuple(2, 0));
    EXPECT_TRUE(QFileInfo(mac.home() + "/.Trash/linked").isSymLink());
    EXPECT_TRUE(QFile::exists(outside + "/x.log"));

    ASSERT_TRUE(QDir(logs).removeRecursively());
    ASSERT_TRUE(QFile::link(outside, logs));
    EXPECT_TRUE(category(Cleaner::scan(), "logs").items.isEmpty());
    // Stands for a list made while Logs was still a real folder: the path is unchanged but now
    // leads to outside/x.log.
    CleanCategory before = scanned;
    before.items = {logs + "/x.log"};
    const Cleaner::CleanResult r = Cleaner::clean({before});
    EXPECT_EQ(std::tuple(r.moved, r.failed), std::tuple(0, 1));
    EXPECT_TRUE(QFile::exists(outside + "/x.log"));
    // The first clean already put an x.log in the Trash, so a second one would have appeared as "x
    // 2.log".
    EXPECT_FALSE(QFile::exists(mac.home() + "/.Trash/x 2.log"));
}

TEST(CleanerClean, EachCategoryHasItsOwnOutcome)
{
    SimMac mac;
    emptyCleanables(mac);
    const QString lib = mac.home() + "/Library";
    writeFile(lib + "/Caches/com.example.one/c", 4000);
    writeFile(lib + "/Logs/gone.log", 100);
    writeFile(mac.home() + "/Downloads/Old.dmg", 2000, 5 * 86400);
    const QList<CleanCategory> all = Cleaner::scan();
    QFile::remove(lib + "/Logs/gone.log");

    const Cleaner::CleanResult r =
        Cleaner::clean({category(all, "caches"), category(all, "logs"), category(all, "installers")});
    // Outcomes come in the order in which the categories were passed, which the indexes below rely
    // on. The logs category lost its one file after the scan, so it reports 0 moved, 1 failed and
    // 0 bytes without affecting its neighbours, and the total is the sum of the other two.
    ASSERT_EQ(r.categories.size(), 3);
    EXPECT_EQ(r.categories[0].id, "caches");
    EXPECT_EQ(std::tuple(r.categories[0].moved, r.categories[0].failed), std::tuple(1, 0));
    EXPECT_EQ(std::tuple(r.categories[1].moved, r.categories[1].failed, r.categories[1].bytes), std::tuple(0, 1, 0LL));
    EXPECT_EQ(std::tuple(r.categories[2].moved, r.categories[2].failed), std::tuple(1, 0));
    EXPECT_EQ(r.bytes, r.categories[0].bytes + r.categories[2].bytes);
}

TEST(CleanerClean, AnApplicationStartedAfterTheScanKeepsItsCache)
{
    SimMac mac;
    emptyCleanables(mac);
    const QString caches = mac.home() + "/Library/Caches";
    writeFile(caches + "/Com.Example.LateStart/live.db", 10);
    writeFile(caches + "/com.example.latestart.ShipIt/c", 10);
    const CleanCategory scanned = category(Cleaner::scan(), "caches");
    ASSERT_EQ(names(scanned.items), QStringList({"Com.Example.LateStart", "com.example.latestart.ShipIt"}));

    // Started after the scan has listed both folders, so the clean itself has to look for running
    // applications again. The held-back cache counts as failed, not as silently skipped.
    RunningApp app(mac.tempDir(), "com.example.latestart");
    const Cleaner::CleanResult r = Cleaner::clean({scanned});
    EXPECT_EQ(r.moved, 1);
    EXPECT_EQ(r.failed, 1);
    EXPECT_TRUE(QFile::exists(caches + "/Com.Example.LateStart/live.db"));
    EXPECT_FALSE(QFile::exists(caches + "/com.example.latestart.ShipIt"));
    // Other categories are never held back by a running application.
    CleanCategory logs;
    // The id tells the clean which rules apply: the item has the name of the running application's
    // identifier, yet under logs it is moved.
    logs.id = "logs";
    writeFile(mac.home() + "/Library/Logs/com.example.latestart", 10);
    logs.items = {mac.home() + "/Library/Logs/com.example.latestart"};
    EXPECT_EQ(Cleaner::clean({logs}).moved, 1);
}

TEST(CleanerClean, TrashNamesAreMadeUniqueAsTheFinderDoes)
{
    SimMac mac;
    const QString src = mac.home() + "/Downloads/src";
    // The number goes before the extension for Report.pdf and for Old.app, although the latter is
    // a folder. For the folder com.example.cache, ".cache" is not treated as an extension, and for
    // .hidden the leading dot doesn't start one, so there the number comes last.
    struct Case { QString name; bool folder; QStringList trashNames; };
    const QList<Case> cases = {
        {"Report.pdf", false, {"Report.pdf", "Report 2.pdf", "Report 3.pdf"}},
        {"com.example.cache", true, {"com.example.cache", "com.example.cache 2"}},
        {"Old.app", true, {"Old.app", "Old 2.app"}},
        {".hidden", false, {".hidden", ".hidden 2"}},
    };
    for (const Case &c : cases) {
        // The item is written anew in each round because the round before moved it away. The Trash
        // keeps filling up, so the third Report.pdf meets two taken names and becomes "Report
        // 3.pdf".
        for (const QString &expected : c.trashNames) {
            const QString item = src + "/" + c.name;
            writeFile(c.folder ? item + "/inside" : item, 10);
            CleanCategory cat;
            cat.items = {item};
            EXPECT_EQ(Cleaner::clean({cat}).moved, 1);
            EXPECT_TRUE(QFileInfo::exists(mac.home() + "/.Trash/" + expected)) << expected.toStdString();
        }
    }
}
