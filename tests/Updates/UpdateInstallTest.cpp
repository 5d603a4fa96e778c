#include "System/AIError.h"
#include "Updates/Updater.h"

#include "UpdateFixture.h"
#include "ZipWriter.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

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

TEST(UpdaterInstall, HandOverScriptQuotesEveryPathAndNamesToolsByAbsolutePath)
{
    EXPECT_EQ(Updater::handOverScript(4242, "/Applications/It's Here/Zorvek.app", "/tmp/u/Zorvek.app").toStdString(),
              "while kill -0 4242 2>/dev/null; do /bin/sleep 0.3; done\n"
              "/bin/rm -rf '/Applications/It'\\''s Here/Zorvek.app' && /bin/mv '/tmp/u/Zorvek.app' "
              "'/Applications/It'\\''s Here/Zorvek.app' && /usr/bin/xattr -dr com.apple.quarantine "
              "'/Applications/It'\\''s Here/Zorvek.app'\n"
              "/usr/bin/open '/Applications/It'\\''s Here/Zorvek.app'");
}

TEST(UpdaterInstall, RefusesToRunOutsideAnApplicationBundle)
{
    UpdateFixture f;
    const QString archive = f.mac.tempDir() + "/update.zip";
    ASSERT_TRUE(writeZip(archive, newApplication()));
    const QString t = f.mac.tempDir();
    QDir().mkpath(t + "/build/bin");
    QDir().mkpath(t + "/Fake.app.d");
    for (const QString &bundle : {t + "/build/bin", t + "/Fake.app.d", t + "/Missing.app", t + "/.app"}) {
        AppBundle::setPath(bundle);
        try {
            Updater::install(archive);
            ADD_FAILURE() << bundle.toStdString() << ": installed";
        } catch (const AIError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_TRUE(f.mac.runsOf("ditto").isEmpty());
    EXPECT_TRUE(unpackFolders(Updater::privateTempDir()).isEmpty());
    EXPECT_TRUE(QFileInfo(t + "/build/bin").isDir());
}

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
    EXPECT_FALSE(QFile::exists(Updater::privateTempDir() + "/Zorvek.app"));
    EXPECT_EQ(f.mac.runsOf("ditto").value(0).mid(0, 2), QStringList({"-x", "-k"}));
}

TEST(UpdaterInstall, FindsVerifiesDownloadsUnpacksAndHandsOver)
{
    UpdateFixture f;
    const QString zip = f.mac.tempDir() + "/Zorvek-1.1.0.zip";
    ASSERT_TRUE(writeZip(zip, newApplication()));
    QFile zipFile(zip);
    ASSERT_TRUE(zipFile.open(QIODevice::ReadOnly));
    const QByteArray archiveBytes = zipFile.readAll();
    f.server.answer("/files/Zorvek-1.1.0.zip", {200, archiveBytes});
    f.server.answer("/feed/latest-mac.json",
                    {200, f.signedFeed(release("1.1.0", f.server.url("/files/Zorvek-1.1.0.zip").toString(), archiveBytes))});

    // The running application: a bundle under a folder whose name holds an apostrophe.
    const QString bundle = makeBundle(f.mac.tempDir() + "/It's Here/Zorvek.app", "1.0.0");
    ASSERT_TRUE(QFile::copy(ZORVEK_HANDOVER_APP, bundle + "/Contents/MacOS/Zorvek"));
    AppBundle::setPath(bundle);

    const std::optional<UpdateInfo> found = await(Updater::check());
    ASSERT_TRUE(found.has_value());
    const QString archive = await(Updater::download(*found));
    EXPECT_EQ(archive, Updater::privateTempDir() + "/Zorvek-1.1.0.zip");

    QProcess app;
    app.start(bundle + "/Contents/MacOS/Zorvek", {archive});
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(bundle + "/Contents/started") && waited.elapsed() < 15000)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(bundle + "/Contents/started"));

    EXPECT_EQ(Plist::readFile(bundle + "/Contents/Info.plist")->toMap().value("CFBundleShortVersionString"), "1.1.0");
    EXPECT_EQ(QFileInfo(bundle + "/Contents/Frameworks/Current").symLinkTarget(), bundle + "/Contents/Frameworks/A");
    EXPECT_TRUE(QFileInfo(bundle + "/Contents/MacOS/Zorvek").isExecutable());
    EXPECT_EQ(f.mac.runsOf("xattr"), QList<QStringList>({{"-dr", "com.apple.quarantine", bundle}}));
    const QJsonArray opened = f.mac.state("opened").value("opened").toArray();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toObject(), QJsonObject({{"kind", "app"}, {"target", bundle}}));
    const QStringList folders = unpackFolders(Updater::privateTempDir());
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(QRegularExpression("^zorvek-update-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(folders[0]).hasMatch());
}
