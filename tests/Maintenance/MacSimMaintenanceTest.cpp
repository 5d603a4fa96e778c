// The simulated Mac's part in the maintenance tools: purge, Spotlight's last-used
// dates, and the content a fresh Mac holds for the cleaner and the uninstaller.
#include "Maintenance/Cleaner.h"
#include "Maintenance/Uninstaller.h"
#include "Platform/AppBundle.h"
#include "Platform/Plist.h"
#include "Platform/Spotlight.h"
#include "Platform/Workspace.h"

#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <csignal>

// The last argument of tool runs it as root. A refused run leaves the counter at 0, and the two
// runs as root bring it to 2. An option is refused even as root.
TEST(MacSimPurge, RunsOnlyAsRootAndCountsEachRun)
{
    SimMac mac;
    const ShellResult user = mac.tool("purge", {});
    EXPECT_EQ(user.status, 1);
    EXPECT_EQ(user.err, "Unable to purge disk buffers: Operation not permitted");
    EXPECT_EQ(mac.state("purge").value("runs").toInt(), 0);
    EXPECT_EQ(mac.tool("purge", {}, true).status, 0);
    EXPECT_EQ(mac.tool("purge", {}, true).status, 0);
    EXPECT_EQ(mac.state("purge").value("runs").toInt(), 2);
    EXPECT_EQ(mac.tool("purge", {"-v"}, true).status, 1);
}

TEST(MacSimSpotlight, OpeningAnApplicationMakesItsLastUseNow)
{
    SimMac mac;
    const QString app = mac.path("/Applications/Notes Pad.app");
    const QDateTime seeded = Spotlight::lastUsedDate(app).value_or(QDateTime());
    ASSERT_TRUE(seeded.isValid());
    // The seeded date must be over a week old; otherwise the later check could pass without the
    // application having been opened.
    EXPECT_LT(seeded, QDateTime::currentDateTimeUtc().addDays(-7));

    // Two seconds of slack let a stored date that is coarser than the clock still count as new.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_EQ(mac.tool("open", {app}).status, 0);
    EXPECT_GE(Spotlight::lastUsedDate(app).value_or(QDateTime()), before);
    // The state is keyed by the path as the simulated Mac sees it, without the folder that
    // mac.path puts in front.
    EXPECT_TRUE(mac.state("spotlight").value("lastUsed").toObject().contains("/Applications/Notes Pad.app"));

    const QString farm = mac.path("/Applications/Games/Tiny Farm.app");
    const auto opened = Workspace::openApplication(farm);
    // Opening starts a real process, so it has to be ended here, or it would outlive the test.
    ASSERT_TRUE(opened);
    ::kill(pid_t(opened->pid), SIGTERM);
    EXPECT_GE(Spotlight::lastUsedDate(farm).value_or(QDateTime()), before);
    // The open tool gave back no process id, so the first application is found by its bundle path
    // among the running ones.
    for (const auto &running : Workspace::runningApplications())
        if (running.bundlePath == app)
            ::kill(pid_t(running.pid), SIGTERM);
}

// The parameter is the machine name handed to SimMac, so every check in the test has to hold on
// each machine listed below.
class FreshMac : public ::testing::TestWithParam<const char *>
{
};

TEST_P(FreshMac, HoldsSomethingToCleanAndLeftoversToFind)
{
    SimMac mac(QString::fromUtf8(GetParam()));
    QHash<QString, CleanCategory> scanned;
    for (const CleanCategory &c : Cleaner::scan())
        scanned.insert(c.id, c);
    // Only these four must hold something on a fresh machine; xcode is not checked.
    for (const char *id : {"caches", "logs", "installers", "shaders"})
        EXPECT_GT(scanned.value(id).bytes, 0) << id;
    const QStringList caches = scanned.value("caches").items;
    EXPECT_TRUE(caches.contains(mac.home() + "/Library/Caches/io.glint.recorder")); // an app that is gone
    for (const QString &c : caches)
        EXPECT_FALSE(c.contains("com.apple.")) << c.toStdString();
    const QStringList installers = scanned.value("installers").items;
    EXPECT_TRUE(installers.contains(mac.home() + "/Downloads/Pixel Forge 1.12.0.dmg"));
    EXPECT_FALSE(installers.contains(mac.home() + "/Downloads/TinyFarm-1.4.dmg")); // a day old

    QHash<QString, InstalledApp> apps;
    for (const InstalledApp &a : Uninstaller::apps())
        apps.insert(a.name, a);
    // The accented letters are bytes in a narrow string, so fromUtf8 is needed to turn them back
    // into the characters of the application's name.
    for (const char *name : {"Pixel Forge", "Orbit Chat", "Caf\u00E9 Lumi\u00E8re", "Star Courier", "Steam"})
        EXPECT_TRUE(apps.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(apps.contains("System Information"));
    // This application is absent although the scan above found a cache for io.glint.recorder, so
    // that cache belongs to nothing installed.
    EXPECT_FALSE(apps.contains("Glint Recorder"));
    const InstalledApp forge = apps.value("Pixel Forge");
    EXPECT_EQ(forge.bundleID, "net.brightpixel.forge");
    EXPECT_TRUE(forge.lastUsed.has_value());
    EXPECT_GE(Uninstaller::leftovers(forge).size(), 6);
    EXPECT_GE(Uninstaller::leftovers(apps.value("Orbit Chat")).size(), 6);
    // The opposite case to the two above: an application with nothing left elsewhere gives an
    // empty list, not a failure.
    EXPECT_TRUE(Uninstaller::leftovers(apps.value("Tiny Farm")).isEmpty());

    // Two of them carry icons that Qt's ICNS reader opens.
    for (const char *name : {"Pixel Forge", "Orbit Chat"}) {
        const QString icon = AppBundle::iconOf(apps.value(QString::fromUtf8(name)).url);
        ASSERT_FALSE(icon.isEmpty()) << name;
        QImageReader reader(icon);
        const QImage image = reader.read();
        EXPECT_EQ(reader.format(), "icns") << name;
        EXPECT_EQ(image.size(), QSize(256, 256)) << reader.errorString().toStdString();
    }
    // An application without an icon gives an empty path, so callers have to check for that before
    // they open one.
    EXPECT_TRUE(AppBundle::iconOf(apps.value("Star Courier").url).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Machines, FreshMac, ::testing::Values("laptop", "intel-desktop", "silicon-desktop", "intel-laptop"));

TEST(AppBundleIcon, NamedFileInResourcesOnly)
{
    SimMac mac;
    const QString b = mac.tempDir() + "/Icon.app";
    struct Case { QVariant value; const char *file; bool found; };
    // The name works with or without its extension. A name that matches no file, a path that
    // leaves Resources and a value that is not text all give no icon.
    const QList<Case> cases = {
        {"AppIcon", "AppIcon.icns", true},
        {"AppIcon.icns", "AppIcon.icns", true},
        {"Other", "AppIcon.icns", false},
        {"../../../evil", "evil.icns", false},
        {qint64(7), "AppIcon.icns", false},
    };
    for (const Case &c : cases) {
        // The bundle is built anew for each case, so an icon or Info.plist from the case before
        // cannot affect the result.
        QDir(b).removeRecursively();
        QDir().mkpath(b + "/Contents/Resources");
        QFile f(b + "/Contents/Resources/" + c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // From Contents/Resources, "../../../" climbs through Contents and Icon.app to the
        // temporary folder, where this file really exists. An empty result therefore shows that
        // the path was refused, not that the file was missing.
        QFile(mac.tempDir() + "/evil.icns").open(QIODevice::WriteOnly);
        Plist::writeFile(b + "/Contents/Info.plist", QVariantMap{{"CFBundleIconFile", c.value}});
        EXPECT_EQ(!AppBundle::iconOf(b).isEmpty(), c.found) << c.value.toString().toStdString();
    }
}
