// The uninstaller's listing, leftover search and removal on a simulated Mac whose
// Applications folders and Library the cases fill themselves.
#include "Maintenance/Cleaner.h"
#include "Maintenance/Uninstaller.h"
#include "Platform/Plist.h"

#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Missing parent folders are created first, so a case can name a path in a Library folder that
// does not exist yet. The helper returns void because ASSERT_TRUE needs it; a failed open leaves
// only this helper, and the calling case goes on with the failure recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A bundle with this information dictionary (none when empty).
void bundle(const QString &path, const QVariantMap &info = {})
{
    // The folder is made even without a dictionary, so Bare.app still exists as a bundle. The
    // running case also relies on Contents/MacOS being there, since QFile::copy creates no
    // folders.
    QDir().mkpath(path + "/Contents/MacOS");
    if (!info.isEmpty())
        Plist::writeFile(path + "/Contents/Info.plist", info);
}

// An empty name leaves CFBundleName out instead of storing an empty string, which makes the
// listing fall back on the file name.
QVariantMap named(const QString &id, const QString &name = {})
{
    QVariantMap info{{"CFBundleIdentifier", id}};
    if (!name.isEmpty())
        info.insert("CFBundleName", name);
    return info;
}

// Keeps the order of the list, so a comparison with its result checks the sorting as well as the
// contents.
QStringList namesOf(const QList<InstalledApp> &apps)
{
    QStringList n;
    for (const InstalledApp &a : apps)
        n << a.name;
    return n;
}

// A simulated Mac whose Applications folders and Library start empty.
class UninstallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Emptied and made again before each case, because the cases compare whole lists: an
        // application or Library item already there would show up in them.
        for (const QString &dir : {apps(), homeApps(), lib()}) {
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
    }
    QString apps() const { return mac.path("/Applications"); }
    QString homeApps() const { return mac.home() + "/Applications"; }
    QString lib() const { return mac.home() + "/Library"; }

    // Turns each leftover into "kind: path below Library", in the order found. The extra 1 drops
    // the slash: with a Library at "/h/Library" (10 characters), mid(11) of "/h/Library/Caches/x"
    // is "Caches/x".
    QStringList leftoverNames(const InstalledApp &app) const
    {
        QStringList n;
        for (const Leftover &l : Uninstaller::leftovers(app))
            n << l.kind + ": " + l.url.mid(lib().size() + 1);
        return n;
    }

    // Google Test builds a new fixture for each case, so every case gets its own simulated Mac,
    // and files, Spotlight state and log do not carry over.
    SimMac mac;
};

} // namespace

// Twelve bundles and a text file go in and five entries come out. Each one left out stands for one
// rule of the listing, so a new bundle here also needs its place in the sorted list of names.
TEST_F(UninstallerTest, ListsBundlesOfBothFoldersAndOneVendorFolderDown)
{
    bundle(apps() + "/Top.app", named("com.example.top", "Top"));
    bundle(apps() + "/Vendor/Tool.app", named("com.vendor.tool", "Tool"));
    // Two folders below Applications, one more than the listing goes down.
    bundle(apps() + "/Vendor/Sub/Deep.app", named("com.vendor.deep", "Deep"));
    // Vendor folders with a dot in their name are not entered, so Dotted stays out although it is
    // only one folder down.
    bundle(apps() + "/Vendor 2.0/Dotted.app", named("com.vendor.dotted", "Dotted"));
    // The ending is compared exactly: "APP" in capitals does not make a bundle for the listing.
    bundle(apps() + "/Shout.APP", named("com.example.shout", "Shout"));
    bundle(apps() + "/.Hidden.app", named("com.example.hidden", "Hidden"));
    bundle(apps() + "/Safari.app", named("com.apple.Safari", "Safari"));
    // The identifier, unlike the ending, is compared without regard to case, so this counts as one
    // of Apple's.
    bundle(apps() + "/Loud.app", named("COM.APPLE.Loud", "Loud"));
    // Listed, because "com.apple" has to be followed by a dot: "com.applesauce.app" merely begins
    // with the same letters.
    bundle(apps() + "/Sauce.app", named("com.applesauce.app", "Sauce"));
    // This program's own identifier; it does not offer itself for removal.
    bundle(apps() + "/Zorvek.app", named("dev.zorvek.mac", "Zorvek"));
    bundle(homeApps() + "/Mine.app", named("com.example.mine", "Mine"));
    bundle(homeApps() + "/Top.app", named("com.example.top", "Top"));
    writeFile(apps() + "/readme.txt", "not a bundle");

    const QList<InstalledApp> found = Uninstaller::apps();
    EXPECT_EQ(namesOf(found), QStringList({"Mine", "Sauce", "Tool", "Top", "Top"}));
    // The same application in both folders is listed once per location, /Applications first.
    EXPECT_EQ(found[3].url, apps() + "/Top.app");
    EXPECT_EQ(found[4].url, homeApps() + "/Top.app");
    // The listing leaves the size unset, which tells a bundle not yet measured from one of zero
    // bytes.
    for (const InstalledApp &a : found)
        EXPECT_FALSE(a.size.has_value()) << a.name.toStdString();
}

// A bundle whose dictionary is missing, damaged or of the wrong types is still listed, under its
// file name without the ending; identifier and version are then absent rather than empty.
TEST_F(UninstallerTest, BadBundlesAreListedByWhatTheyHold)
{
    const QString broken = apps() + "/Broken.app";
    bundle(broken);
    // Cut off in the middle of a key, so the dictionary cannot be parsed at all.
    writeFile(broken + "/Contents/Info.plist", "<?xml version=\"1.0\"?><plist><dict><key>CFBundle");
    bundle(apps() + "/Bare.app");
    const QString binary = apps() + "/Binary.app";
    bundle(binary);
    // The binary form has to be read like the XML one. Both names are present here, and
    // CFBundleDisplayName wins over CFBundleName.
    writeFile(binary + "/Contents/Info.plist",
              Plist::toBinary(QVariantMap{{"CFBundleIdentifier", "com.example.binary"},
                                          {"CFBundleDisplayName", "Binary Shown"},
                                          {"CFBundleName", "Binary"},
                                          {"CFBundleShortVersionString", "2.1"}}));
    // Values of another type are passed over, not converted: the number 42 does not become the
    // identifier "42", nor 3.0 a version.
    bundle(apps() + "/Odd.app", {{"CFBundleIdentifier", qint64(42)}, {"CFBundleName", QVariantList{"x"}},
                                 {"CFBundleShortVersionString", 3.0}});
    // An empty display name and a name of spaces both count as missing, so the name falls through
    // to "Blank" while the valid identifier is kept.
    bundle(apps() + "/Blank.app", {{"CFBundleIdentifier", "com.example.blank"}, {"CFBundleDisplayName", ""},
                                   {"CFBundleName", "  "}});
    // A plain file is listed too: the ending decides, not whether it is a folder.
    writeFile(apps() + "/Flat.app", "a file named like a bundle");
    bundle(apps() + "/Café \"Déjà\" Vu.app", named("com.example.quotes"));

    // Keyed by file name, which is unique here, because the displayed name is one of the things
    // being checked.
    QHash<QString, InstalledApp> byFile;
    for (const InstalledApp &a : Uninstaller::apps())
        byFile.insert(QFileInfo(a.url).fileName(), a);
    struct Case { const char *file; const char *name; std::optional<QString> id; std::optional<QString> version; };
    const Case cases[] = {
        {"Broken.app", "Broken", std::nullopt, std::nullopt},
        {"Bare.app", "Bare", std::nullopt, std::nullopt},
        {"Binary.app", "Binary Shown", "com.example.binary", "2.1"},
        {"Odd.app", "Odd", std::nullopt, std::nullopt},
        {"Blank.app", "Blank", "com.example.blank", std::nullopt},
        {"Flat.app", "Flat", std::nullopt, std::nullopt},
        {"Café \"Déjà\" Vu.app", "Café \"Déjà\" Vu", "com.example.quotes", std::nullopt},
    };
    // Checked before the loop, since value() returns a default InstalledApp for a missing key and
    // each field would then fail with a misleading message. It also catches an entry too many.
    ASSERT_EQ(byFile.size(), int(std::size(cases)));
    for (const Case &c : cases) {
        const InstalledApp a = byFile.value(QString::fromUtf8(c.file));
        EXPECT_EQ(a.name, QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(a.bundleID, c.id) << c.file;
        EXPECT_EQ(a.version, c.version) << c.file;
    }
}

// Names are compared in lower case, and equal ones stay in the order they were found. Comparing
// them as written would give Alpha, SAME, Same, beta, since capitals come before small letters.
TEST_F(UninstallerTest, SortedByLowerCasedNameKeepingTheOrderOfEqualNames)
{
    bundle(apps() + "/b.app", named("com.example.beta", "beta"));
    bundle(apps() + "/a.app", named("com.example.alpha", "Alpha"));
    bundle(apps() + "/Vendor/x.app", named("com.example.same1", "Same"));
    // "Same" and "SAME" are equal once lowered, so only the order of the folders, /Applications
    // before the user's own, decides between them.
    bundle(homeApps() + "/y.app", named("com.example.same2", "SAME"));
    bundle(apps() + "/e.app", named("com.example.eclair", "\u00C9clair"));
    bundle(apps() + "/z.app", named("com.example.zeta", "zeta"));
    const QList<InstalledApp> found = Uninstaller::apps();
    // Code-point order: "é" comes after every ASCII letter.
    EXPECT_EQ(namesOf(found), QStringList({"Alpha", "beta", "Same", "SAME", "zeta", "\u00C9clair"}));
    EXPECT_EQ(found[2].url, apps() + "/Vendor/x.app");
}

TEST_F(UninstallerTest, LastUseComesFromSpotlight)
{
    bundle(apps() + "/Used.app", named("com.example.used", "Used"));
    bundle(apps() + "/Never.app", named("com.example.never", "Never"));
    bundle(apps() + "/Garbled.app", named("com.example.garbled", "Garbled"));
    // The keys are paths as the simulated Mac sees them, not the mac.path() form that the listing
    // returns. Never.app has no entry and Garbled.app a date that does not parse; both must end up
    // without a last use.
    mac.setState("spotlight", QJsonObject{{"lastUsed", QJsonObject{{"/Applications/Used.app", "2026-03-01T10:00:00Z"},
                                                                   {"/Applications/Garbled.app", "last week"}}}});
    QHash<QString, InstalledApp> byName;
    for (const InstalledApp &a : Uninstaller::apps())
        byName.insert(a.name, a);
    // The Z in the recorded time means UTC, so the expected value is built in UTC and does not
    // depend on the time zone of the machine.
    EXPECT_EQ(byName.value("Used").lastUsed, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_FALSE(byName.value("Never").lastUsed.has_value());
    EXPECT_FALSE(byName.value("Garbled").lastUsed.has_value());
}

// Of the 17 items written, 13 are leftovers. "com.example.application.plist" and
// "xcom.example.app" contain the identifier without a dot at its edge, Preferences is not matched
// by name, and "Example.log" is more than the name alone.
TEST_F(UninstallerTest, LeftoversMatchByIdentifierAndInThreeFoldersByName)
{
    for (const char *p : {"Preferences/com.example.app.plist", "Containers/com.example.app",
                          "Group Containers/TEAMID1234.com.example.app",
                          "Saved Application State/com.example.app.savedState", "Caches/COM.EXAMPLE.APP",
                          "Cookies/com.example.app.binarycookies", "Preferences/com.example.application.plist",
                          "Preferences/xcom.example.app", "Application Support/Example", "Caches/example",
                          "Logs/EXAMPLE", "Preferences/Example", "Logs/Example.log", "WebKit/com.example.app",
                          "HTTPStorages/com.example.app", "LaunchAgents/com.example.app.helper.plist",
                          "Application Scripts/TEAMID1234.com.example.app"})
        writeFile(lib() + "/" + p, "x");
    // Filled in by hand with no bundle on disk: the search works from the name and identifier
    // alone.
    InstalledApp app;
    app.name = "Example";
    app.bundleID = "com.example.app";
    QStringList got = leftoverNames(app);
    QStringList want = {"Support files: Application Support/Example", "Cache: Caches/COM.EXAMPLE.APP",
                        "Cache: Caches/example", "Settings: Preferences/com.example.app.plist",
                        "Sandbox container: Containers/com.example.app",
                        "Shared container: Group Containers/TEAMID1234.com.example.app",
                        "Window state: Saved Application State/com.example.app.savedState", "Logs: Logs/EXAMPLE",
                        "Web data: HTTPStorages/com.example.app", "Web data: WebKit/com.example.app",
                        "Startup agent: LaunchAgents/com.example.app.helper.plist",
                        "Scripts: Application Scripts/TEAMID1234.com.example.app",
                        "Cookies: Cookies/com.example.app.binarycookies"};
    // In the folders' order; within one folder (the two caches) the file system's.
    QStringList kinds;
    // Keeps the part before the first colon, so "Cache: Caches/example" becomes "Cache" and the
    // two caches may come in either order.
    for (const QString &g : got)
        kinds << g.section(':', 0, 0);
    EXPECT_EQ(kinds, QStringList({"Support files", "Cache", "Cache", "Settings", "Sandbox container", "Shared container",
                                  "Window state", "Logs", "Web data", "Web data", "Startup agent", "Scripts",
                                  "Cookies"}));
    // HTTPStorages and WebKit share the kind "Web data", so the list of kinds cannot show which
    // came first; this does.
    EXPECT_EQ(got[8], "Web data: HTTPStorages/com.example.app");
    // Both sides are sorted because the order of the two caches depends on the file system.
    got.sort();
    want.sort();
    EXPECT_EQ(got, want);
}

TEST(UninstallerMatch, IdentifierAndNameRulesAndTheirLimits)
{
    struct Case { const char *file; std::optional<QString> id; const char *name; bool byName; bool match; };
    // An identifier matches the whole file name, its start up to a dot or its end after a dot,
    // whatever the case. It needs at least five characters and two parts: "ab.cd" passes, "abcd"
    // and "abcde" do not. A name must equal the whole file name, have at least four characters and
    // be allowed by byName.
    const Case cases[] = {
        {"com.example.app", "com.example.app", "Other", false, true},
        {"com.example.app.plist", "com.example.app", "Other", false, true},
        {"ABC.com.example.app", "com.example.app", "Other", false, true},
        {"com.example.application.plist", "com.example.app", "Other", false, false},
        {"xcom.example.app", "com.example.app", "Other", false, false},
        {"abcd", "abcd", "Other", false, false},           // four characters: no identifier matches
        {"abcd.plist", "abcd", "Other", false, false},
        {"abcde", "abcde", "Other", false, false},         // one part: no identifier matches
        {"abcde.plist", "abcde", "Other", false, false},
        {"ab.cd", "ab.cd", "Other", false, true},
        {"x.ab.cd", "ab.cd", "Other", false, true},
        {"git", std::nullopt, "Git", true, false},        // three characters: no name matches
        {"Code", std::nullopt, "Code", true, true},
        {"code", std::nullopt, "Code", false, false},     // a folder not matched by name
        {"Code.log", std::nullopt, "Code", true, false},
        {"Caf\u00E9", std::nullopt, "Cafe\u0301", true, true}, // composed and decomposed alike
        {"\u00C9T\u00C9", "\u00E9t\u00E9.app", "x", false, false},
        {"\u00E9t\u00E9.app", "\u00C9T\u00C9.APP", "x", false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Uninstaller::matches(QString::fromUtf8(c.file), c.id, QString::fromUtf8(c.name), c.byName), c.match)
            << c.file;
}

// Protection works on whole parts of a file name, even behind a group or team prefix.
// "com.applesauce" and "dev.zorvek.macro" run on past the protected identifier without a dot, and
// "zorvek-notes" is more than the bare name, so these stay removable.
TEST(UninstallerMatch, ApplesAndThisProgramsFilesAreNeverLeftovers)
{
    for (const char *name : {"com.apple.Safari", "COM.APPLE.finder.plist", "group.com.apple.notes", "Zorvek",
                             "dev.zorvek.mac", "dev.zorvek.mac.plist", "ABCDE.dev.zorvek.mac"})
        EXPECT_TRUE(Uninstaller::isProtected(QString::fromUtf8(name))) << name;
    for (const char *name : {"com.applesauce", "zorvek-notes", "com.example.app", "dev.zorvek.macro"})
        EXPECT_FALSE(Uninstaller::isProtected(QString::fromUtf8(name))) << name;
}

// The made-up applications would match: "Zorvek" equals the support folder's name, and
// "group.com.apple.notes" ends in ".apple.notes". Protection has to override a match, or the
// program's own history would be offered for removal.
TEST_F(UninstallerTest, NoLeftoverOfApplesOrThisProgramsOwnEvenWhenTheNameMatches)
{
    writeFile(lib() + "/Application Support/Zorvek/history.json", "[]");
    writeFile(lib() + "/Preferences/dev.zorvek.mac.plist", "x");
    writeFile(lib() + "/Group Containers/group.com.apple.notes/x", "x");
    writeFile(lib() + "/Preferences/mac.plist", "x");
    InstalledApp zorvek;
    zorvek.name = "Zorvek";
    zorvek.bundleID = "zorvek.mac";
    EXPECT_TRUE(Uninstaller::leftovers(zorvek).isEmpty());
    InstalledApp notes;
    notes.name = "Notes";
    notes.bundleID = "apple.notes";
    EXPECT_TRUE(Uninstaller::leftovers(notes).isEmpty());
}

TEST_F(UninstallerTest, LinksAreListedAsThemselvesAndAnUnreadableFolderCountsAsEmpty)
{
    const QString data = lib() + "/Application Support/com.example.linked";
    // Large enough to tell apart, by size alone, a link measured as itself from one that was
    // followed.
    writeFile(data + "/big.bin", QByteArray(200000, 'x'));
    // QFile::link does not create parent folders, so both must exist before the links are made.
    QDir().mkpath(lib() + "/Caches");
    QDir().mkpath(lib() + "/Logs");
    ASSERT_TRUE(QFile::link(data, lib() + "/Caches/com.example.linked"));
    // The target does not exist. The link is still listed, because the entry itself is what would
    // be moved.
    ASSERT_TRUE(QFile::link(mac.tempDir() + "/nowhere", lib() + "/Logs/com.example.linked"));
    // Preferences is a file here: it cannot be listed.
    QDir(lib() + "/Preferences").removeRecursively();
    // The search has to skip this and go on: Logs comes after Preferences in the folders' order,
    // and its link is still expected below.
    writeFile(lib() + "/Preferences", "not a folder");

    InstalledApp app;
    app.name = "Linked";
    app.bundleID = "com.example.linked";
    const QList<Leftover> found = Uninstaller::leftovers(app);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].url, data);
    EXPECT_EQ(found[0].size, Cleaner::size(data));
    EXPECT_GE(found[0].size, 200000);
    EXPECT_EQ(found[1].url, lib() + "/Caches/com.example.linked");
    // Following the link would count big.bin again and give at least 200000.
    EXPECT_LT(found[1].size, 200000);
    EXPECT_EQ(found[2].url, lib() + "/Logs/com.example.linked");
    // The bound of 16384 bytes leaves room for whatever disk space the link itself takes.
    EXPECT_LT(found[2].size, 4096 * 4);
}

TEST_F(UninstallerTest, MovesTheBundleAndItsLeftoversToTheTrash)
{
    // Accent, quotes and spaces in one path would show up any step that passes it through a
    // command line without quoting.
    const QString app = apps() + "/Caf\u00E9 \"Quote\" App.app";
    bundle(app, named("com.example.quote", "Caf\u00E9 \"Quote\" App"));
    writeFile(lib() + "/Preferences/com.example.quote.plist", "x");
    writeFile(lib() + "/Caches/com.example.quote/c", "x");
    // The only bundle installed; with an empty listing value(0) gives a default InstalledApp
    // instead of reading past the end.
    const InstalledApp found = Uninstaller::apps().value(0);
    const QList<Leftover> leftovers = Uninstaller::leftovers(found);
    ASSERT_EQ(leftovers.size(), 2);
    // Drops what the listing and the search logged, so the check at the end of the case covers the
    // removal alone.
    mac.clearLog();

    std::optional<Uninstaller::Outcome> outcome;
    // The outcome is checked right after the call without running an event loop, so the callback
    // has to come before uninstall() returns.
    Uninstaller::uninstall(found, leftovers, [&](const Uninstaller::Outcome &o) { outcome = o; });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->error);
    // The bundle goes first, then the leftovers in the order they were passed.
    EXPECT_EQ(outcome->moved, QStringList({app, leftovers[0].url, leftovers[1].url}));
    const QString trash = mac.home() + "/.Trash/";
    EXPECT_TRUE(QFileInfo(trash + "Caf\u00E9 \"Quote\" App.app/Contents").isDir());
    EXPECT_TRUE(QFile::exists(trash + "com.example.quote.plist"));
    EXPECT_TRUE(QFile::exists(trash + "com.example.quote/c"));
    EXPECT_FALSE(QFile::exists(app));
    // Moved by file operations: no tool, shell included, ran.
    EXPECT_TRUE(mac.log().isEmpty());
}

// One failure neither stops the rest nor undoes what was moved: the first and third leftovers
// fail, and the bundle and the second still reach the Trash.
TEST_F(UninstallerTest, EachItemHasItsOwnOutcomeAndTheFailedOnesAreNamed)
{
    const QString app = apps() + "/Partial.app";
    bundle(app, named("com.example.partial", "Partial"));
    writeFile(lib() + "/Preferences/com.example.partial.plist", "x");
    writeFile(lib() + "/Logs/com.example.partial.log", "x");
    writeFile(lib() + "/Cookies/com.example.partial.binarycookies", "x");
    const InstalledApp found = Uninstaller::apps().value(0);
    const QList<Leftover> leftovers = Uninstaller::leftovers(found);
    ASSERT_EQ(leftovers.size(), 3);
    // Deleted after the search, so the list holds paths that no longer exist when the removal
    // reaches them.
    QFile::remove(leftovers[0].url);
    QFile::remove(leftovers[2].url);

    std::optional<Uninstaller::Outcome> outcome;
    Uninstaller::uninstall(found, leftovers, [&](const Uninstaller::Outcome &o) { outcome = o; });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->moved, QStringList({app, leftovers[1].url}));
    EXPECT_EQ(outcome->failed, QStringList({leftovers[0].url, leftovers[2].url}));
    // The message gives the number of failed items, then each one's file name with its own reason,
    // in the order of the failed list.
    EXPECT_EQ(outcome->error, "2 items couldn\u2019t be moved to the Trash: "
                              "\u201Ccom.example.partial.plist\u201D (No such file or directory), "
                              "\u201Ccom.example.partial.binarycookies\u201D (No such file or directory).");
    EXPECT_TRUE(QFile::exists(mac.home() + "/.Trash/com.example.partial.log"));

    // Again, with the bundle gone: it is not moved twice, and nothing is left to fail.
    writeFile(leftovers[0].url, "x");
    // Without the reset, the outcome of the first call would satisfy the next ASSERT_TRUE even if
    // the callback never came.
    outcome.reset();
    Uninstaller::uninstall(found, {leftovers[0]}, [&](const Uninstaller::Outcome &o) { outcome = o; });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->error);
    // A missing bundle is reported as gone and is no error, whereas a missing leftover counted as
    // failed in the first call. This lets a removal be repeated for the leftovers that remain.
    EXPECT_EQ(outcome->gone, QStringList({app}));
    EXPECT_EQ(outcome->moved, QStringList({leftovers[0].url}));
}

TEST_F(UninstallerTest, ARunningApplicationIsAskedToQuitFirst)
{
    const QString app = apps() + "/Running.app";
    bundle(app, {{"CFBundleIdentifier", "com.example.running"}, {"CFBundleExecutable", "Running"}});
    const QString exe = app + "/Contents/MacOS/Running";
    // Started from inside the bundle, so that the running process belongs to the application being
    // removed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVEK_BIN_DIR "/macsim-app"), exe));
    QProcess running;
    running.start(exe);
    ASSERT_TRUE(running.waitForStarted());
    const InstalledApp found = Uninstaller::apps().value(0);
    ASSERT_EQ(found.url, app);

    std::optional<Uninstaller::Outcome> outcome;
    Uninstaller::uninstall(found, {}, [&](const Uninstaller::Outcome &o) { outcome = o; });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->error);
    // Waiting up to five seconds also lets QProcess collect the exit status, which the next check
    // reads.
    EXPECT_TRUE(running.waitForFinished(5000));
    EXPECT_EQ(running.exitStatus(), QProcess::CrashExit); // ended by its quit request
    EXPECT_TRUE(QFileInfo(mac.home() + "/.Trash/Running.app").isDir());
}

// An identifier of one part ("plist") would otherwise take every name that ends in
// it; the global preferences are never anyone's.
TEST_F(UninstallerTest, AnIdentifierOfOnePartMatchesNoOtherApplicationsFiles)
{
    bundle(apps() + "/Other.app", named("com.example.other", "Other"));
    for (const char *p : {"Preferences/.GlobalPreferences.plist", "Preferences/com.example.other.plist",
                          "LaunchAgents/com.example.other.agent.plist",
                          "Saved Application State/com.example.other.savedState",
                          "Cookies/com.example.other.binarycookies"})
        writeFile(lib() + "/" + p, "x");
    // The first three have a single part and are refused by the identifier rule, though files here
    // end in them. "GlobalPreferences.plist" has two parts and ".GlobalPreferences.plist" ends in
    // it after a dot, so that file needs its own exclusion.
    for (const char *id : {"plist", "savedstate", "binarycookies", "GlobalPreferences.plist"}) {
        SCOPED_TRACE(id);
        QDir(apps() + "/Odd.app").removeRecursively();
        bundle(apps() + "/Odd.app", named(id, "Odd"));
        std::optional<InstalledApp> odd;
        for (const InstalledApp &a : Uninstaller::apps())
            if (a.name == "Odd")
                odd = a;
        ASSERT_TRUE(odd);
        // The identifier is still reported as the bundle gives it; only the matching refuses it.
        EXPECT_EQ(odd->bundleID, QString::fromLatin1(id));
        EXPECT_EQ(leftoverNames(*odd), QStringList());
    }
}

// "com.example.app.helper.plist" also begins with "com.example.app.", so by the identifier rule
// alone it would go to App as well. An installed application with the closer identifier takes it;
// with no such application installed, App would keep it, as in the three-folders case.
TEST_F(UninstallerTest, AnItemNamedAfterAnotherInstalledApplicationIsThatOnes)
{
    bundle(apps() + "/App.app", named("com.example.app", "App"));
    bundle(apps() + "/Vendor/Helper.app", named("com.example.app.helper", "App Helper"));
    for (const char *p : {"Preferences/com.example.app.plist", "Preferences/com.example.app.helper.plist",
                          "LaunchAgents/com.example.app.helper.plist", "Caches/com.example.app.helper",
                          "Group Containers/TEAMID1234.com.example.app"})
        writeFile(lib() + "/" + p, "x");
    QHash<QString, InstalledApp> byName;
    for (const InstalledApp &a : Uninstaller::apps())
        byName.insert(a.name, a);
    // The lookups below use value(), which would quietly give an empty application if one of the
    // two were missing.
    ASSERT_EQ(byName.size(), 2);
    EXPECT_EQ(leftoverNames(byName.value("App")),
              QStringList({"Settings: Preferences/com.example.app.plist",
                           "Shared container: Group Containers/TEAMID1234.com.example.app"}));
    EXPECT_EQ(leftoverNames(byName.value("App Helper")),
              QStringList({"Cache: Caches/com.example.app.helper", "Settings: Preferences/com.example.app.helper.plist",
                           "Startup agent: LaunchAgents/com.example.app.helper.plist"}));
}

// A vendor folder, the user's Applications folder or a Library folder that is a
// link leads to another place: nothing there is listed, and nothing found before
// it became a link is moved through it.
TEST_F(UninstallerTest, LinkedFoldersAreNotLookedIntoAndNothingIsMovedThroughThem)
{
    const QString elsewhere = mac.tempDir() + "/elsewhere";
    bundle(elsewhere + "/Vendor/Tool.app", named("com.vendor.tool", "Tool"));
    bundle(elsewhere + "/Home/Mine.app", named("com.example.mine", "Mine"));
    writeFile(elsewhere + "/Caches/com.vendor.tool/c", "x");
    ASSERT_TRUE(QFile::link(elsewhere + "/Vendor", apps() + "/Vendor"));
    // A link cannot replace an existing folder, so the one made by SetUp goes first. Vendor and
    // Caches do not exist yet and need no such step.
    ASSERT_TRUE(QDir(homeApps()).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere + "/Home", homeApps()));
    ASSERT_TRUE(QFile::link(elsewhere + "/Caches", lib() + "/Caches"));
    EXPECT_TRUE(Uninstaller::apps().isEmpty());
    InstalledApp tool;
    tool.name = "Tool";
    tool.bundleID = "com.vendor.tool";
    // Set by hand because the listing no longer returns this bundle; it stands for a result
    // obtained earlier.
    tool.url = apps() + "/Vendor/Tool.app";
    EXPECT_TRUE(Uninstaller::leftovers(tool).isEmpty());

    // As found before the folders became links.
    const QList<Leftover> found = {{lib() + "/Caches/com.vendor.tool", "Cache", 0}};
    std::optional<Uninstaller::Outcome> outcome;
    Uninstaller::uninstall(tool, found, [&](const Uninstaller::Outcome &o) { outcome = o; });
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->moved.isEmpty());
    // The containing folder is checked again at removal time, for the bundle and the leftover
    // alike, so an earlier listing is not enough to move anything.
    EXPECT_EQ(outcome->failed, QStringList({tool.url, found[0].url}));
    EXPECT_EQ(outcome->error, "2 items couldn\u2019t be moved to the Trash: "
                              "\u201CTool.app\u201D (it is no longer inside the folder it was found in), "
                              "\u201Ccom.vendor.tool\u201D (it is no longer inside the folder it was found in).");
    // Looked up at the real location, not through the links, to show that the targets stayed where
    // they were.
    EXPECT_TRUE(QFileInfo(elsewhere + "/Vendor/Tool.app/Contents").isDir());
    EXPECT_TRUE(QFile::exists(elsewhere + "/Caches/com.vendor.tool/c"));
    EXPECT_FALSE(QFileInfo::exists(mac.home() + "/.Trash/Tool.app"));
}
