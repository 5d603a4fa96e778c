/*
 * Checks the simulated ditto, xattr and open commands for the behaviour that installing an update
 * depends on. Each test makes its own SimMac, works in its temporary folder and runs a command
 * through mac.tool(), which gives back the exit status and the output texts. What open was asked
 * to do is read afterwards from mac.state(). There is no event loop here, so waiting is done by
 * sleeping.
 */
#include "ZipWriter.h"

#include "support/SimMac.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates the parent folders as needed and sets the mode last, so the umask has no say in it. A
// failed ASSERT_TRUE leaves this helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &data, QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    f.setPermissions(perms);
}

} // namespace

// Qt's permission flags hold the owner's rights twice, as owner and as current user, so mode 0755
// reads 0x7755 and 0600 reads 0x6600. A link that points outside is unpacked as a link; writing
// through one is the next test's matter.
TEST(MacSimDitto, UnpacksKeepingModesAndLinks)
{
    SimMac mac;
    const QString zip = mac.tempDir() + "/a.zip";
    ASSERT_TRUE(writeZip(zip, {ZipEntry::file("Tool.app/Contents/MacOS/Tool", "#!/bin/sh\n", 0755),
                               ZipEntry::file("Tool.app/Contents/Resources/data", "x", 0600),
                               ZipEntry::link("Tool.app/Contents/Link", "Resources/data"),
                               ZipEntry::link("Tool.app/Contents/Outside", "/etc/hostname"),
                               ZipEntry::file("Tool.app/Contents/setuid", "x", 04755)}));
    const QString out = mac.tempDir() + "/out";
    ASSERT_EQ(mac.tool("ditto", {"-x", "-k", zip, out}).status, 0);
    const QString c = out + "/Tool.app/Contents";
    EXPECT_EQ(QFileInfo(c + "/MacOS/Tool").permissions() & 0x7777, QFile::Permissions(0x7755));
    EXPECT_EQ(QFileInfo(c + "/Resources/data").permissions() & 0x7777, QFile::Permissions(0x6600));
    EXPECT_EQ(QFile::symLinkTarget(c + "/Link"), c + "/Resources/data");
    EXPECT_TRUE(QFileInfo(c + "/Outside").isSymLink());
    EXPECT_EQ(QFileInfo(c + "/setuid").permissions() & 0x7777, QFile::Permissions(0x7755));
    // Qt's flags have no setuid bit, so stat() has to show that 04755 came out as 0755. The mask
    // 07000 covers setuid, setgid and sticky.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(c + "/setuid").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07000, 0u);
}

// In each case "outside" is where the entry would land if it were followed. The harmless "ok"
// entry comes before the climbing one, so a good start does not excuse the rest. In the last case
// hop leads to the temporary folder itself, so hop/through would become a file there.
TEST(MacSimDitto, RefusesEntriesThatClimbOutOfTheFolder)
{
    SimMac mac;
    const QString t = mac.tempDir();
    struct Case { const char *what; QList<ZipEntry> entries; QString outside; };
    const QList<Case> cases = {
        {"dot-dot", {ZipEntry::file("ok", "x"), ZipEntry::file("../escaped", "x")}, t + "/escaped"},
        {"absolute", {ZipEntry::file(t + "/absolute", "x")}, t + "/absolute"},
        {"through a link", {ZipEntry::link("hop", t), ZipEntry::file("hop/through", "x")}, t + "/through"},
    };
    for (const Case &c : cases) {
        const QString zip = t + "/evil.zip";
        QFile::remove(zip);
        ASSERT_TRUE(writeZip(zip, c.entries));
        const ShellResult r = mac.tool("ditto", {"-x", "-k", zip, t + "/out-" + c.what});
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_FALSE(r.err.isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(c.outside)) << c.what;
    }
    EXPECT_NE(mac.tool("ditto", {"-x", "-k", t + "/missing.zip", t + "/o"}).status, 0);
    // Creating an archive is refused with a failing status, as is reading a missing one above.
    EXPECT_NE(mac.tool("ditto", {"-c", "-k", t, t + "/o.zip"}).status, 0);
}

TEST(MacSimXattr, RemovesQuarantineFromAWholeBundle)
{
    SimMac mac;
    const QString app = mac.tempDir() + "/Game.app";
    const QString exe = app + "/Contents/MacOS/Game";
    writeFile(exe, {});
    // Marks the bundle and its executable but not the two folders between them.
    for (const QString &p : {app, exe})
        ASSERT_EQ(mac.tool("xattr", {"-w", "com.apple.quarantine", "0081;5f", p}).status, 0);
    ASSERT_EQ(mac.tool("xattr", {"-w", "com.example.keep", "1", exe}).status, 0);
    EXPECT_EQ(mac.tool("xattr", {"-p", "com.apple.quarantine", exe}).out, "0081;5f");

    // With -r, items lacking the attribute are passed over and the status stays 0. Without it, as
    // tested below, a file that lacks the attribute gives 1. Other attributes have to survive.
    EXPECT_EQ(mac.tool("xattr", {"-dr", "com.apple.quarantine", app}).status, 0);
    EXPECT_EQ(mac.tool("xattr", {app}).out, "");
    EXPECT_EQ(mac.tool("xattr", {exe}).out, "com.example.keep");
    EXPECT_EQ(mac.tool("xattr", {"-d", "com.apple.quarantine", exe}).status, 1);
    EXPECT_EQ(mac.tool("xattr", {"-dr", "com.apple.quarantine", mac.tempDir() + "/none"}).status, 1);
}

TEST(MacSimOpen, RecordsWhatItOpensAndStartsApplications)
{
    SimMac mac;
    const QString app = mac.tempDir() + "/Demo.app";
    // The script finds its own folder from $0 and touches "ran" one level up, in Contents, which
    // proves that it was really run.
    writeFile(app + "/Contents/MacOS/Demo", "#!/bin/sh\ntouch \"$(dirname \"$0\")/../ran\"\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString doc = mac.tempDir() + "/notes.txt";
    writeFile(doc, "notes");

    EXPECT_EQ(mac.tool("open", {app}).status, 0);
    EXPECT_EQ(mac.tool("open", {"https://zorvek.dev/help"}).status, 0);
    EXPECT_EQ(mac.tool("open", {doc}).status, 0);
    const ShellResult missing = mac.tool("open", {mac.tempDir() + "/none.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "The file " + mac.tempDir() + "/none.txt does not exist.");

    // Four calls leave three records, in call order: the missing file is not recorded.
    const QJsonArray opened = mac.state("opened").value("opened").toArray();
    EXPECT_EQ(opened, QJsonArray({QJsonObject{{"kind", "app"}, {"target", app}},
                                  QJsonObject{{"kind", "url"}, {"target", "https://zorvek.dev/help"}},
                                  QJsonObject{{"kind", "file"}, {"target", doc}}}));
    // The script may still be running after open has returned, so the mark gets up to 10 s to
    // appear.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(app + "/Contents/ran") && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(app + "/Contents/ran"));
}
