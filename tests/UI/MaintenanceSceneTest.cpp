// The Cleaner and Uninstaller pages in the window, driven with the mouse over a
// real store on a fresh simulated laptop.
#include "ShellScene.h"

#include "UninstallModel.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An item that is not there gives a text naming its path. Waiting loops can therefore poll before
// a row exists, and a failed comparison shows which item was absent.
QString text(ShellScene &s, const QString &path)
{
    QQuickItem *i = s.item(path);
    return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
}

// Sorted by name, so that results can be compared as whole lists. Hidden files are left out, as
// QDir lists them only on request.
QStringList trashed(const ShellScene &s)
{
    return QDir(s.world.mac.home() + "/.Trash").entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(CleanerScene, ACleanMovesTheSelectionToTheTrashAndTheHistoryShowsIt)
{
    ShellScene s("[]");
    ASSERT_TRUE(s.click("nav-cleaner"));
    // The rows fill in after the page opens, so the test waits for a count before it reads or
    // clicks anything else.
    ASSERT_TRUE(ShellScene::waitFor([&] { return text(s, "row-logs/count") == "4 items"; }));
    EXPECT_FALSE(s.item("row-shaders/switch")->property("isOn").toBool());
    EXPECT_TRUE(s.item("row-xcode/switch")->property("disabled").toBool());
    EXPECT_EQ(text(s, "row-shaders/optional/label"), "OPTIONAL");
    // Only the logs go.
    ASSERT_TRUE(s.click("row-caches/switch"));
    ASSERT_TRUE(s.click("row-installers/switch"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return !s.item("row-caches/switch")->property("isOn").toBool(); }));
    const QString label = text(s, "clean");
    // The button, the total and the logs row must agree on the size; another row still counted in
    // would make them differ.
    EXPECT_EQ(label, "Clean " + text(s, "row-logs/bytes"));
    EXPECT_EQ(text(s, "selectedBytes"), text(s, "row-logs/bytes"));

    ASSERT_TRUE(s.click("clean"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return text(s, "row-logs/count") == "0 items"; }));
    EXPECT_TRUE(text(s, "result").contains(" moved to the Trash (4 items). Empty the Trash to free the space."))
        << text(s, "result").toStdString();
    // Four entries match the four items announced. DiagnosticReports lies in the same Logs folder
    // and must stay where it is.
    EXPECT_EQ(trashed(s), QStringList({"Glint Recorder", "Orbit Chat", "Pixel Forge", "Steam"}));
    EXPECT_TRUE(QFileInfo::exists(s.world.mac.home() + "/Library/Logs/DiagnosticReports"));

    ASSERT_TRUE(s.click("nav-history"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return text(s, "entry-0/title") == "Cleaner"; }));
    EXPECT_EQ(text(s, "entry-0/kind/label"), "CLEANED");
    EXPECT_EQ(text(s, "entry-0/line/target"), "App logs");
    EXPECT_EQ(text(s, "entry-0/line/after"), "in Trash");
}

TEST(UninstallerScene, UninstallingAnAppMovesItAndItsLeftoversAfterTheWindowAsks)
{
    ShellScene s("[]");
    ASSERT_TRUE(s.click("nav-uninstaller"));
    // The hint stands in for the details while no app is selected. Its absence below confirms the
    // selection, and its return marks the end of the uninstall.
    EXPECT_NE(s.item("hint"), nullptr);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("app-Pixel Forge") != nullptr; }));
    ASSERT_TRUE(s.click("app-Pixel Forge"));
    // Waits for the sixth leftover row, as the rows are numbered from zero.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("leftover-5") != nullptr; }));
    EXPECT_EQ(s.item("hint"), nullptr);
    EXPECT_EQ(text(s, "selectedName"), "Pixel Forge");
    EXPECT_EQ(text(s, "selectedDetails"), "Version 1.12.0 \u00B7 net.brightpixel.forge");
    // The icon may be drawn already or arrive later; both are accepted.
    EXPECT_TRUE(s.item("selectedIcon")->property("drawn").toBool() ||
                ShellScene::waitFor([&] { return s.item("selectedIcon")->property("drawn").toBool(); }));
    EXPECT_TRUE(text(s, "leftover-0/path").startsWith("~/Library/"));
    // Copied before the uninstall, because the paths are needed afterwards to check that the files
    // are gone.
    const QList<Leftover> leftovers = s.app().uninstall()->leftovers();
    ASSERT_EQ(text(s, "leftoversHeading/label"), QStringLiteral("LEFTOVERS IN YOUR LIBRARY (%1)").arg(leftovers.size()));

    ASSERT_TRUE(s.click("uninstall"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("appAlert") != nullptr; }));
    EXPECT_EQ(text(s, "appAlert/appAlertMessage"), "Uninstall Pixel Forge?");
    // Nothing is uninstalled by the first click alone; the alert has to be answered with its first
    // button.
    ASSERT_TRUE(s.click("appAlert/appAlertFirst"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("hint") != nullptr; }));
    EXPECT_TRUE(text(s, "toastText").startsWith("Pixel Forge and its leftovers (")) << text(s, "toastText").toStdString();
    EXPECT_TRUE(QFileInfo(s.world.mac.home() + "/.Trash/Pixel Forge.app").isDir());
    for (const Leftover &l : leftovers)
        EXPECT_FALSE(QFileInfo::exists(l.url)) << l.url.toStdString();
    // One entry for each leftover and one for the app itself.
    EXPECT_EQ(trashed(s).size(), leftovers.size() + 1);
    // Requiring Steam as well keeps a list that is empty for a moment from passing as one without
    // Pixel Forge.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("app-Pixel Forge") == nullptr && s.item("app-Steam"); }));

    ASSERT_TRUE(s.click("nav-history"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return text(s, "entry-0/title") == "Pixel Forge"; }));
    EXPECT_EQ(text(s, "entry-0/kind/label"), "UNINSTALLED");
}

TEST(UninstallerScene, TheSearchFieldFiltersTheList)
{
    ShellScene s("[]");
    ASSERT_TRUE(s.click("nav-uninstaller"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("app-Steam") != nullptr; }));
    ASSERT_TRUE(s.click("search"));
    // The click before gave the field the focus, so the keys reach it. Capitals must still find
    // "Orbit Chat", which shows that the filter ignores case, while the model keeps the text as
    // typed.
    for (const char *k = "ORBIT"; *k; ++k)
        QTest::keyClick(&s.scene().window(), *k);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("app-Steam") == nullptr; }));
    EXPECT_NE(s.item("app-Orbit Chat"), nullptr);
    EXPECT_EQ(s.app().uninstall()->search(), "ORBIT");
}
