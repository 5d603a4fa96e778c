// Every reader of a file from outside the program, given a FIFO or a link to
// /dev/zero in its file's place: none blocks, none reads without end, and each
// treats the place as holding no file it can read.
#include "AppPageHost.h"
#include "BoostModel.h"
#include "BundleIcons.h"
#include "StoreWorld.h"

#include "Assistant/ZorMemory.h"
#include "Boost/BoostSession.h"
#include "Boost/SessionStore.h"
#include "Boost/WindowsGames.h"
#include "Maintenance/StartupItems.h"
#include "Maintenance/Uninstaller.h"
#include "Monitor/CrashReports.h"
#include "Platform/AppBundle.h"
#include "Platform/UserDefaults.h"
#include "System/BackupStore.h"
#include "System/ChangeHistory.h"
#include "System/Paths.h"
#include "System/PrivateStore.h"
#include "Tweaks/Catalog.h"
#include "Tweaks/CatalogError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// Swaps the file a reader expects for a FIFO or an endless device and checks that the reader comes
// back with its empty or fallback result. The first test walks a table in which each row pairs a
// path with a check, and runs every row once per kind of plant on a new simulated Mac. The path is
// worked out first, then planted, then handed to the check, because the icon's path can be looked
// up only while the bundle is still intact. The second test does the same for a profile import and
// for the boost options. A reader that blocks shows up as a test that does not end, not as a
// failed expectation.
enum class Plant { Fifo, DevZero };

// The text goes into the failure trace. Both this choice and the one in plant() are two-way, so a
// third enumerator would be treated as the device link until both are extended.
const char *nameOf(Plant p)
{
    return p == Plant::Fifo ? "a FIFO" : "a link to /dev/zero";
}

// Puts a FIFO or a link to /dev/zero where `path` is, in place of what was there.
void plant(const QString &path, Plant what)
{
    // Neither mkfifo nor a link creates missing parent folders. The result is not checked here,
    // since a missing folder makes the assertion below fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Both mkfifo and QFile::link fail on an existing name, so the place is cleared first. For a
    // planted link this removes the link and not its target, and a place that held nothing is fine
    // too.
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here; /dev/zero
    // opens at once but has no end. The two catch different mistakes in a reader. A failed
    // assertion leaves only this helper, and the test carries on.
    if (what == Plant::Fifo)
        ASSERT_EQ(::mkfifo(native.constData(), 0644), 0) << path.toStdString();
    else
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)) << path.toStdString();
}

const QString kPixelForge = QStringLiteral("/Applications/Pixel Forge.app");

// Lists the applications afresh on every call, so the result reflects what is planted now. The
// match is on the exact path string.
std::optional<InstalledApp> appAt(const QString &bundle)
{
    for (const InstalledApp &a : Uninstaller::apps())
        if (a.url == bundle)
            return a;
    return std::nullopt;
}

// The id carries a prefix for the program that owns the bottle, as in "cx-Steam", followed by the
// bottle's folder name.
std::optional<WineBottle> bottle(const QString &id)
{
    for (const WineBottle &b : WindowsGames::bottles())
        if (b.id == id)
            return b;
    return std::nullopt;
}

// One row of the table. The lambdas capture nothing and are given the simulated Mac of the current
// round, so rows share no state.
struct Place
{
    const char *reader;
    // Called before planting and after the simulated Mac exists; the result must not be empty.
    std::function<QString(SimMac &)> file;
    // Runs the reader on the planted place and checks that it read no file there.
    std::function<void(SimMac &, const QString &file)> check;
};

// Starts with a slash because it is appended to the home folder. Its last part serves as the
// bottle's id after "wk-" and as its fallback name.
const QString kWhiskyBottle = QStringLiteral(
    "/Library/Containers/com.isaacmarovitz.Whisky/Bottles/4C1E0B7A-93D2-4F6E-8A51-2D7C9E0F3B16");

} // namespace

TEST(OutsideFiles, NoReaderTakesAFifoOrADeviceForItsFile)
{
    const QList<Place> places = {
        {"an application's Info.plist",
         [](SimMac &mac) { return mac.path(kPixelForge + "/Contents/Info.plist"); },
         [](SimMac &mac, const QString &) {
             // The application must stay in the list without a readable Info.plist: the name then
             // comes from the bundle's folder, and the identifier, which has no such fallback,
             // stays unset.
             const auto app = appAt(mac.path(kPixelForge));
             ASSERT_TRUE(app);
             EXPECT_EQ(app->name, "Pixel Forge"); // its file name
             EXPECT_FALSE(app->bundleID);
         }},
        {"a bundle's icon",
         [](SimMac &mac) { return AppBundle::iconOf(mac.path(kPixelForge)); },
         [](SimMac &mac, const QString &file) {
             // Checks both ways in: the image loader given the planted path directly, and the
             // lookup, which found this icon before planting and must now offer none.
             EXPECT_TRUE(BundleIcons::image(file).isNull());
             EXPECT_TRUE(AppBundle::iconOf(mac.path(kPixelForge)).isEmpty());
         }},
        {"a CrossOver bottle's cxbottle.conf",
         [](SimMac &mac) { return mac.home() + "/Library/Application Support/CrossOver/Bottles/Steam/cxbottle.conf"; },
         [](SimMac &, const QString &) {
             // The bottle is still listed when its configuration cannot be read; only its settings
             // are empty.
             const auto b = bottle("cx-Steam");
             ASSERT_TRUE(b);
             EXPECT_TRUE(b->settings.isEmpty());
         }},
        {"a Whisky bottle's Metadata.plist",
         [](SimMac &mac) { return mac.home() + kWhiskyBottle + "/Metadata.plist"; },
         [](SimMac &, const QString &) {
             const auto b = bottle("wk-4C1E0B7A-93D2-4F6E-8A51-2D7C9E0F3B16");
             ASSERT_TRUE(b);
             EXPECT_EQ(b->name, "4C1E0B7A-93D2-4F6E-8A51-2D7C9E0F3B16");
             EXPECT_TRUE(b->settings.isEmpty());
         }},
        {"a LaunchAgent property list",
         [](SimMac &mac) { return mac.home() + "/Library/LaunchAgents/com.example.pipe.plist"; },
         [](SimMac &, const QString &file) {
             // The list must hold other items, or the loop below would pass without comparing
             // anything.
             const QList<StartupItem> items = StartupItems::list();
             EXPECT_FALSE(items.isEmpty());
             for (const StartupItem &i : items)
                 EXPECT_NE(i.plist, file);
         }},
        {"a preferences file",
         [](SimMac &mac) { return mac.home() + "/Library/Preferences/com.example.pipe.plist"; },
         [](SimMac &, const QString &) { EXPECT_TRUE(UserDefaults("com.example.pipe").all().isEmpty()); }},
        {"a crash report",
         [](SimMac &mac) { return mac.home() + "/Library/Logs/DiagnosticReports/Pipe-2024-06-01-101010.ips"; },
         [](SimMac &, const QString &file) {
             const QDateTime now = QDateTime::currentDateTimeUtc();
             for (const CrashReport &r : CrashReports::scan({QFileInfo(file).absolutePath()}, 30, now))
                 EXPECT_NE(r.app, "Pipe");
         }},
        {"the catalog",
         [](SimMac &mac) { return mac.tempDir() + "/tweaks.json"; },
         [](SimMac &, const QString &file) {
             // The catalog reports an unreadable file by throwing, where the other readers in the
             // table return something empty, so a normal return is the failure here.
             try {
                 Catalog::load(file);
                 ADD_FAILURE() << "loaded";
             } catch (const CatalogError &e) {
                 // The exact text shows that the file was refused for its kind, and not because
                 // its content failed to parse.
                 EXPECT_EQ(e.description(), "The file " + file + " could not be read: it is not a regular file");
             }
         }},
        {"backup.json",
         [](SimMac &) { return Paths::file("backup.json"); },
         [](SimMac &, const QString &) { EXPECT_TRUE(BackupStore().entries().isEmpty()); }},
        {"history.json",
         [](SimMac &) { return Paths::file("history.json"); },
         [](SimMac &, const QString &) { EXPECT_TRUE(ChangeHistory().entries().isEmpty()); }},
        {"a private value",
         [](SimMac &) { return Paths::file("private/account-token"); },
         [](SimMac &, const QString &) { EXPECT_FALSE(PrivateStore::get("account-token")); }},
        {"the assistant's memory",
         [](SimMac &) { return ZorMemory::file(); },
         [](SimMac &, const QString &) { EXPECT_TRUE(ZorMemory::facts().isEmpty()); }},
        {"a boost session left behind",
         [](SimMac &) { return BoostSession::stateFile(); },
         [](SimMac &, const QString &) {
             // Asking for a saved session and recovering from one must both find nothing to act
             // on.
             EXPECT_FALSE(BoostSession::savedState());
             EXPECT_FALSE(BoostSession::recover());
         }},
        {"a session report",
         [](SimMac &) { return SessionStore::folder() + "/0F6D2C1E-5B7A-4E39-9C84-1A2B3C4D5E6F.json"; },
         [](SimMac &, const QString &) { EXPECT_TRUE(SessionStore::all().isEmpty()); }},
    };
    for (const Place &p : places) {
        for (const Plant what : {Plant::Fifo, Plant::DevZero}) {
            SCOPED_TRACE(std::string(nameOf(what)) + " as " + p.reader);
            // Each round gets its own Mac, so nothing planted by one reader's round is left for
            // the next: 14 places times 2 plants make 28 rounds.
            SimMac mac;
            const QString file = p.file(mac);
            ASSERT_FALSE(file.isEmpty());
            plant(file, what);
            // An assertion that fails inside a check returns from that lambda only, so the
            // remaining rounds still run.
            p.check(mac, file);
        }
    }
}

TEST(OutsideFiles, NeitherAProfileNorTheBoostOptionsAreReadFromAFifoOrADevice)
{
    // One world serves both rounds; plant() replaces the FIFO of the first with the link of the
    // second.
    StoreWorld world;
    AppModel &store = world.store();
    for (const Plant what : {Plant::Fifo, Plant::DevZero}) {
        SCOPED_TRACE(nameOf(what));
        const QString profile = world.mac.tempDir() + "/profile.json";
        plant(profile, what);
        store.importProfileFrom(QUrl::fromLocalFile(profile));
        EXPECT_EQ(world.toastText(), "That file is not a Zorvek profile.");

        plant(Paths::file("boost.json"), what);
        // Built after planting, so that whatever it reads from boost.json meets the planted file.
        // The options must then equal the defaults.
        const BoostModel boost(std::make_unique<AppPageHost>(store));
        EXPECT_EQ(boost.options(), BoostOptions{});
    }
}
