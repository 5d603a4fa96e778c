/*
 * Takes an update from its archive to a started new application on a simulated Mac.
 * Updater::install checks the archive, unpacks it with ditto into a zorvek-update-* folder and
 * leaves the exchange of bundles to a shell script that waits for the running process to end. The
 * refusal tests therefore look at two traces besides the error: whether ditto ran, and whether an
 * unpack folder was left behind. The last test runs install in a process of its own, because the
 * script cannot go on before that process has quit.
 */
#include "System/AIError.h"
#include "Updates/ArchiveCheck.h"
#include "Updates/Updater.h"

#include "UpdateFixture.h"
#include "ZipWriter.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Different faults in an archive give this same text, so a test that needs the check's own verdict
// asks ArchiveCheck directly.
const std::string kNotUnpacked = "The update could not be unpacked.";

QByteArray infoPlist(const QString &version)
{
    return Plist::toXml(QVariantMap{{"CFBundleIdentifier", "dev.zorvek.mac"},
                                    {"CFBundleExecutable", "Zorvek"},
                                    {"CFBundleShortVersionString", version}});
}

// The new application: its executable leaves a mark in the bundle when started.
QList<ZipEntry> newApplication()
{
    // The link's target is relative, so it has to lead to the A beside it wherever the bundle is
    // moved. The script writes "started" into Contents, one level above its own folder.
    return {
        ZipEntry::dir("Zorvek.app/"),
        ZipEntry::file("Zorvek.app/Contents/Info.plist", infoPlist("1.1.0")),
        ZipEntry::file("Zorvek.app/Contents/MacOS/Zorvek",
                       "#!/bin/sh\necho started > \"$(dirname \"$0\")/../started\"\n", 0755),
        ZipEntry::file("Zorvek.app/Contents/Frameworks/A/lib", "code"),
        ZipEntry::link("Zorvek.app/Contents/Frameworks/Current", "A"),
    };
}

QStringList unpackFolders(const QString &folder)
{
    return QDir(folder).entryList({"zorvek-update-*"}, QDir::Dirs);
}

} // namespace

// The expected text fixes the order. kill -0 sends no signal and merely asks whether process 4242
// still exists. The && chain moves the new bundle in only after the old one is gone, while open
// stands on its own line and runs either way. The last line keeps the unpack folder if the new
// application is still in it. An apostrophe becomes '\'' : close the quote, add an escaped
// apostrophe, open it again.
TEST(UpdaterInstall, HandOverScriptQuotesEveryPathAndNamesToolsByAbsolutePath)
{
    EXPECT_EQ(Updater::handOverScript(4242, "/Applications/It's Here/Zorvek.app", "/tmp/u/Zorvek.app", "/tmp/u")
                  .toStdString(),
              "while kill -0 4242 2>/dev/null; do /bin/sleep 0.3; done\n"
              "/bin/rm -rf '/Applications/It'\\''s Here/Zorvek.app' && /bin/mv '/tmp/u/Zorvek.app' "
              "'/Applications/It'\\''s Here/Zorvek.app' && /usr/bin/xattr -dr com.apple.quarantine "
              "'/Applications/It'\\''s Here/Zorvek.app'\n"
              "/usr/bin/open '/Applications/It'\\''s Here/Zorvek.app'\n"
              "[ -e '/tmp/u/Zorvek.app' ] || /bin/rm -rf '/tmp/u'");
}

TEST(UpdaterInstall, RefusesToRunOutsideAnApplicationBundle)
{
    UpdateFixture f;
    const QString archive = f.mac.tempDir() + "/update.zip";
    ASSERT_TRUE(writeZip(archive, newApplication()));
    const QString t = f.mac.tempDir();
    QDir().mkpath(t + "/build/bin");
    QDir().mkpath(t + "/Fake.app.d");
    // The first two folders exist but do not end in .app; the other two paths were never created.
    for (const QString &bundle : {t + "/build/bin", t + "/Fake.app.d", t + "/Missing.app", t + "/.app"}) {
        AppBundle::setPath(bundle);
        try {
            Updater::install(archive);
            ADD_FAILURE() << bundle.toStdString() << ": installed";
        } catch (const AIError &e) {
            // Catches AIError alone, so an exception of another type fails the test.
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // The archive is good, so a missed refusal would show up as a ditto run. The refused folder
    // must also still be there.
    EXPECT_TRUE(f.mac.runsOf("ditto").isEmpty());
    EXPECT_TRUE(unpackFolders(Updater::privateTempDir()).isEmpty());
    EXPECT_TRUE(QFileInfo(t + "/build/bin").isDir());
}

// The fixture's running bundle is valid here, so the refusal is due to the archive: no folder
// whose name ends in a lower-case .app comes out of it.
TEST(UpdaterInstall, ArchiveWithoutAnApplicationIsRefused)
{
    UpdateFixture f;
    struct Case { const char *what; QList<ZipEntry> entries; };
    const QList<Case> cases = {
        {"only a read-me", {ZipEntry::file("README.txt", "hello")}},
        {"upper-case extension", {ZipEntry::file("Zorvek.APP/Contents/Info.plist", infoPlist("1.1.0"))}},
        {"an application that is a file", {ZipEntry::file("Zorvek.app", "not a folder")}},
        {"an entry climbing out", {ZipEntry::file("../Zorvek.app/Contents/Info.plist", infoPlist("1.1.0"))}},
    };
    for (const Case &c : cases) {
        const QString archive = f.mac.tempDir() + "/case.zip";
        QFile::remove(archive);
        ASSERT_TRUE(writeZip(archive, c.entries)) << c.what;
        EXPECT_EQ(errorOf([&] { Updater::install(archive); }), kNotUnpacked) << c.what;
    }
    EXPECT_EQ(errorOf([&] { Updater::install(f.mac.tempDir() + "/no-such.zip"); }), kNotUnpacked);
    // From inside an unpack folder, ../Zorvek.app would land right here in the private temporary
    // folder.
    EXPECT_FALSE(QFile::exists(Updater::privateTempDir() + "/Zorvek.app"));
    // Here ditto did run, so the empty folder list below shows that install tidies up after a
    // failed unpacking too.
    EXPECT_EQ(f.mac.runsOf("ditto").value(0).mid(0, 2), QStringList({"-x", "-k"}));
    EXPECT_TRUE(unpackFolders(Updater::privateTempDir()).isEmpty());
}

TEST(UpdaterInstall, ArchivesWithSpecialEntriesOrTooMuchDataAreNeverUnpacked)
{
    UpdateFixture f;
    // 20 MB of zeros fit in about 20 KB: more than the archive's size may grow by.
    const QByteArray zeros(20 << 20, '\0');
    struct Case { const char *what; QList<ZipEntry> entries; };
    // Each case adds one entry to an application that is otherwise good, so that entry is the
    // cause; the plain archive at the end confirms it.
    const QList<Case> cases = {
        {"a FIFO", newApplication() + QList<ZipEntry>{ZipEntry::special("Zorvek.app/Contents/pipe", S_IFIFO)}},
        {"a character device", newApplication() + QList<ZipEntry>{ZipEntry::special("Zorvek.app/Contents/disk", S_IFCHR)}},
        {"a block device", newApplication() + QList<ZipEntry>{ZipEntry::special("Zorvek.app/Contents/blk", S_IFBLK)}},
        {"a socket", newApplication() + QList<ZipEntry>{ZipEntry::special("Zorvek.app/Contents/sock", S_IFSOCK)}},
        {"a bomb", newApplication() + QList<ZipEntry>{ZipEntry::file("Zorvek.app/Contents/Resources/fill", zeros)}},
    };
    const QString bundle = makeBundle(f.mac.tempDir() + "/Running/Zorvek.app", "1.0.0");
    AppBundle::setPath(bundle);
    for (const Case &c : cases) {
        const QString archive = f.mac.tempDir() + "/case.zip";
        QFile::remove(archive);
        ASSERT_TRUE(writeZip(archive, c.entries)) << c.what;
        // Makes sure the zeros were really compressed. At the sixteenfold growth that
        // limitFor(1000) shows in the next test, 64 KB would allow 1 MB, far below the 20 MB of
        // the bomb.
        ASSERT_LT(QFileInfo(archive).size(), 64 * 1024) << c.what;
        EXPECT_TRUE(ArchiveCheck::archiveProblem(archive).has_value()) << c.what;
        EXPECT_EQ(errorOf([&] { Updater::install(archive); }), kNotUnpacked) << c.what;
    }
    // The refusal has to come from reading the archive, before ditto could create a device or fill
    // the disk.
    EXPECT_TRUE(f.mac.runsOf("ditto").isEmpty());
    EXPECT_TRUE(unpackFolders(Updater::privateTempDir()).isEmpty());
    // The same application without them passes.
    const QString plain = f.mac.tempDir() + "/plain.zip";
    ASSERT_TRUE(writeZip(plain, newApplication()));
    EXPECT_EQ(ArchiveCheck::archiveProblem(plain), std::nullopt);
}

TEST(UpdaterInstall, AnUnpackedFolderIsCheckedWithoutFollowingLinks)
{
    UpdateFixture f;
    const QString folder = f.mac.tempDir() + "/unpacked";
    QDir().mkpath(folder + "/Zorvek.app/Contents");
    QFile big(folder + "/Zorvek.app/Contents/data");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(4000));
    big.close();
    // Following these links would meet a device and the whole file system; as links they are
    // acceptable.
    ASSERT_TRUE(QFile::link("/dev/null", folder + "/Zorvek.app/Contents/null"));
    ASSERT_TRUE(QFile::link("/", folder + "/Zorvek.app/Contents/root"));
    // The limit is inclusive: 4000 bytes of data pass at 4000 and fail at 3999.
    EXPECT_EQ(ArchiveCheck::folderProblem(folder, 4000), std::nullopt);
    EXPECT_TRUE(ArchiveCheck::folderProblem(folder, 3999).has_value());
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/Zorvek.app/Contents/pipe").constData(), 0644), 0);
    EXPECT_TRUE(ArchiveCheck::folderProblem(folder, 4000).value_or("").endsWith(" is a FIFO"));
    EXPECT_EQ(ArchiveCheck::limitFor(1000), 16000);
    // Sixteen times 1 GiB would be 16 GiB, so the result stops at the ceiling.
    EXPECT_EQ(ArchiveCheck::limitFor(qint64(1) << 30), ArchiveCheck::kCeiling);
}

TEST(UpdaterInstall, FindsVerifiesDownloadsUnpacksAndHandsOver)
{
    UpdateFixture f;
    const QString zip = f.mac.tempDir() + "/Zorvek-1.1.0.zip";
    ASSERT_TRUE(writeZip(zip, newApplication()));
    QFile zipFile(zip);
    ASSERT_TRUE(zipFile.open(QIODevice::ReadOnly));
    const QByteArray archiveBytes = zipFile.readAll();
    // The feed's size and hash are computed from the very bytes served here, so the download can
    // be checked against the signed feed.
    f.server.answer("/files/Zorvek-1.1.0.zip", {200, archiveBytes});
    f.server.answer("/feed/latest-mac.json",
                    {200, f.signedFeed(release("1.1.0", f.server.url("/files/Zorvek-1.1.0.zip").toString(), archiveBytes))});

    // The running application: a bundle under a folder whose name holds an apostrophe.
    const QString bundle = makeBundle(f.mac.tempDir() + "/It's Here/Zorvek.app", "1.0.0");
    // The program from HandOverApp.cpp takes the place of the bundle's executable. makeBundle has
    // already created the MacOS folder that the copy needs.
    ASSERT_TRUE(QFile::copy(ZORVEK_HANDOVER_APP, bundle + "/Contents/MacOS/Zorvek"));
    // Serves check() and download() in this process; the program started below is a separate
    // process and does not see it.
    AppBundle::setPath(bundle);

    const std::optional<UpdateInfo> found = await(Updater::check());
    ASSERT_TRUE(found.has_value());
    const QString archive = await(Updater::download(*found));
    EXPECT_EQ(archive, Updater::privateTempDir() + "/Zorvek-1.1.0.zip");

    // Called in the test itself, install would leave the script waiting for the test program to
    // end.
    QProcess app;
    app.start(bundle + "/Contents/MacOS/Zorvek", {archive});
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    QElapsedTimer waited;
    waited.start();
    // The program's exit is merely the script's signal to begin, so the exchange is still ahead.
    // The mark is written by the new executable, which means that the move and the start are both
    // done once it exists.
    while (!QFile::exists(bundle + "/Contents/started") && waited.elapsed() < 15000)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(bundle + "/Contents/started"));

    EXPECT_EQ(Plist::readFile(bundle + "/Contents/Info.plist")->toMap().value("CFBundleShortVersionString"), "1.1.0");
    EXPECT_EQ(QFileInfo(bundle + "/Contents/Frameworks/Current").symLinkTarget(), bundle + "/Contents/Frameworks/A");
    EXPECT_TRUE(QFileInfo(bundle + "/Contents/MacOS/Zorvek").isExecutable());
    // Quarantine is removed once, from the bundle at its final place and not in the unpack folder.
    EXPECT_EQ(f.mac.runsOf("xattr"), QList<QStringList>({{"-dr", "com.apple.quarantine", bundle}}));
    const QJsonArray opened = f.mac.state("opened").value("opened").toArray();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toObject(), QJsonObject({{"kind", "app"}, {"target", bundle}}));
    // The unpack folder goes with the hand-over.
    waited.restart();
    // The script deletes the folder after calling open, so it can outlast the "started" mark for a
    // moment.
    while (!unpackFolders(Updater::privateTempDir()).isEmpty() && waited.elapsed() < 5000)
        QThread::msleep(50);
    EXPECT_TRUE(unpackFolders(Updater::privateTempDir()).isEmpty());
}
