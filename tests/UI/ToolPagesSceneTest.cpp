// The Startup-items and Network pages driven like a user over a store on a
// simulated Mac.
#include "ShellScene.h"

#include "StartupModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// State of the launchd domain for the login session of user 501. A missing key gives an empty
// object at each step, so the checks on it read false instead of crashing.
QJsonObject guiDomain(const SimMac &mac)
{
    return mac.state("launchd").value("domains").toObject().value("gui/501").toObject();
}

// An item anywhere in the window, the popups' overlay included.
QQuickItem *inWindow(QQuickItem *from, const QString &name)
{
    // Searches depth first and returns the first visible match, or null. A hidden child is skipped
    // together with its whole subtree, so an item inside a closed part of the window is not found.
    for (QQuickItem *child : from->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = inWindow(child, name))
            return found;
    }
    return nullptr;
}

void clickAt(QQuickWindow &window, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
{
    // The click is sent to the window, so the item's centre is first turned from its own
    // coordinates into scene coordinates.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, button, Qt::NoModifier, centre.toPoint());
}

} // namespace

TEST(ToolPagesScene, UserAgentGoesOffAndOnAndSystemHelperAsksFirst)
{
    ShellScene s;
    ASSERT_TRUE(s.open("startup"));
    const QString agent = "job-user:com.quarrygames.launcher.agent";
    // item() gives null for a missing row as well as for a missing tag, so the row's switch is
    // awaited before the absence of the tag can mean anything.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item(agent + "/switch") != nullptr; }));
    EXPECT_EQ(s.item(agent + "/offTag"), nullptr);

    ASSERT_TRUE(s.click(agent + "/switch"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item(agent + "/offTag") != nullptr; }));
    // Turning an agent off shows in launchd twice: its label is marked disabled and it leaves the
    // loaded list.
    EXPECT_TRUE(guiDomain(s.world.mac).value("disabled").toObject().value("com.quarrygames.launcher.agent").toBool());
    EXPECT_FALSE(guiDomain(s.world.mac).value("loaded").toArray().contains("com.quarrygames.launcher.agent"));
    ASSERT_FALSE(s.app().history().isEmpty());
    EXPECT_EQ(s.app().history().first().kind, "Disabled");

    ASSERT_TRUE(s.click(agent + "/switch"));
    // Waits for the tag to go and for the second record, so the checks below hold whichever comes
    // first. The newest change is at the front of the history, hence first() is now "Enabled".
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item(agent + "/offTag") == nullptr && s.app().history().size() == 2; }));
    EXPECT_EQ(s.app().history().first().kind, "Enabled");
    EXPECT_TRUE(guiDomain(s.world.mac).value("loaded").toArray().contains("com.quarrygames.launcher.agent"));

    // The history page shows both changes.
    ASSERT_TRUE(s.open("history"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("entry-1") != nullptr; }));

    // The system helper asks first; Cancel leaves it on, unrecorded.
    ASSERT_TRUE(s.open("startup"));
    const QString daemon = "job-system:com.shieldvpn.helper";
    ASSERT_TRUE(s.click(daemon + "/switch"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("appAlert") != nullptr; }));
    EXPECT_EQ(s.item("appAlert/appAlertMessage")->property("text").toString(), "Turn off com.shieldvpn.helper?");
    ASSERT_TRUE(s.click("appAlert/appAlertSecond"));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives an
    // unwanted change time to show up before the checks.
    QTest::qWait(200);
    EXPECT_EQ(s.app().history().size(), 2);
    EXPECT_EQ(s.item(daemon + "/offTag"), nullptr);
    // Cancelling ends the action before the administrator prompt is reached.
    EXPECT_EQ(s.world.mac.state("admin").value("prompts").toInt(), 0);

    // The row's context menu reveals its property list.
    QQuickItem *row = s.item(daemon);
    ASSERT_NE(row, nullptr);
    clickAt(s.scene().window(), row, Qt::RightButton);
    QQuickItem *show = nullptr;
    // The assignment inside the condition keeps the found menu item for the checks and the click
    // after the wait.
    ASSERT_TRUE(ShellScene::waitFor([&] { return (show = inWindow(s.scene().window().contentItem(), "showPlist")); }));
    EXPECT_EQ(show->property("text").toString(), "Show plist in Finder");
    QTest::qWait(250); // the menu's entrance
    clickAt(s.scene().window(), show);
    ASSERT_TRUE(ShellScene::waitFor([&] { return !s.world.mac.state("opened").value("opened").toArray().isEmpty(); }));
    // The kind tells a reveal in Finder from opening the file itself.
    EXPECT_EQ(s.world.mac.state("opened").value("opened").toArray().first().toObject().value("kind").toString(), "reveal");
}

TEST(ToolPagesScene, WithoutThirdPartyJobsThePageSaysSo)
{
    // Strips the user's agent folder and the two system-wide job folders down to files named
    // com.apple.*. The folders need not end up empty: the page must leave those remaining jobs out
    // and still show its empty state.
    ShellScene s(QByteArray(), false, [](SimMac &mac) {
        for (const QString &folder : {mac.home() + "/Library/LaunchAgents", mac.path("/Library/LaunchAgents"),
                                      mac.path("/Library/LaunchDaemons")})
            for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
                if (!f.fileName().startsWith("com.apple."))
                    QFile::remove(f.filePath());
    });
    ASSERT_TRUE(s.open("startup"));
    // Waits for the model's work first and then gives the view a moment to follow, since the last
    // check looks for a row that must not be there.
    s.app().startup()->waitForWork();
    QTest::qWait(100);
    ASSERT_NE(s.item("emptyStartup"), nullptr);
    EXPECT_NE(s.item("note"), nullptr);
    EXPECT_EQ(s.item("startupList/job-user:com.quarrygames.launcher.agent"), nullptr);
}

TEST(ToolPagesScene, ProviderIsAppliedAndFlushedBehindOnePromptThenTested)
{
    ShellScene s;
    ASSERT_TRUE(s.open("network"));
    // The line may not exist on early polls, so it is checked for null before its text is read.
    ASSERT_TRUE(ShellScene::waitFor([&] {
        QQuickItem *line = s.item("serviceLine/value");
        return line && line->property("text").toString() == "Wi-Fi";
    }));
    EXPECT_EQ(s.item("deviceLine/value")->property("text").toString(), "en0");
    EXPECT_EQ(s.item("providerLine/value")->property("text").toString(), "Automatic (router)");
    EXPECT_NE(s.item("provider-auto/inUseTag"), nullptr);

    ASSERT_TRUE(s.click("provider-cloudflare/use"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("provider-cloudflare/inUseTag") != nullptr; }));
    // One prompt covers both setting the servers and flushing the cache; a separate privileged
    // call for the flush would raise the count to 2.
    EXPECT_EQ(s.world.mac.state("admin").value("prompts").toInt(), 1);
    EXPECT_EQ(s.world.mac.state("dns").value("flushes").toInt(), 1);
    EXPECT_EQ(s.item("dnsLine/value")->property("text").toString(), "1.1.1.1, 1.0.0.1");
    EXPECT_EQ(s.item("providerLine/value")->property("text").toString(), "Cloudflare");
    // The provider in use cannot be applied a second time.
    EXPECT_FALSE(s.item("provider-cloudflare/use")->isEnabled());
    EXPECT_EQ(s.world.toastText(), "DNS set to Cloudflare for Wi-Fi.");
    ASSERT_FALSE(s.app().history().isEmpty());
    EXPECT_EQ(s.app().history().first().title, "DNS: Cloudflare");

    EXPECT_EQ(s.item("runTest")->property("text").toString(), "Run test");
    ASSERT_TRUE(s.click("runTest"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("runTest")->property("text").toString() == "Run again"; }));
    // The changed label alone does not show that the run is over, so the times are read once the
    // button can be pressed again.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("runTest")->isEnabled(); }));
    for (const char *id : {"auto", "cloudflare", "google", "quad9", "opendns"}) {
        QQuickItem *time = s.item(QStringLiteral("provider-%1/time").arg(id));
        ASSERT_NE(time, nullptr) << id;
        // Checks the unit and not the number, as the measured time is not fixed by the test.
        EXPECT_TRUE(time->property("text").toString().endsWith(" ms")) << id;
    }
}
