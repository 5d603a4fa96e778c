// The Settings page driven like a user: signing in against an account server and
// checking a signed feed, both on 127.0.0.1, and the look and menu-bar switches.
#include "ShellScene.h"

#include "AppSettings.h"
#include "Updates/UpdateInfo.h"

#include "AccountServer.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

QString text(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// With ZORVEK_SETTINGS_OUT set, the window at this moment as <name>.png there.
void shot(ShellScene &s, const char *name)
{
    const QString out = qEnvironmentVariable("ZORVEK_SETTINGS_OUT");
    if (!out.isEmpty())
        s.scene().window().grabWindow().save(out + "/" + name + ".png");
}

} // namespace

TEST(SettingsScene, SignsInChecksForUpdatesAndSwitchesTheLook)
{
    std::unique_ptr<AccountServer> account;
    std::unique_ptr<LoopbackServer> feed;
    ShellScene s(QByteArray(), false, [&](SimMac &mac) {
        account = std::make_unique<AccountServer>(mac);
        account->signer.trust();
        feed = std::make_unique<LoopbackServer>();
        mac.tool("defaults", {"write", "dev.zorvek.mac", "updateFeed", "-string", feed->url("/feed").toString()});
    });
    const UpdateInfo release{"9.9.0", "2026-12-01", feed->url("/Zorvek.zip").toString(), 7,
                             QCryptographicHash::hash("archive", QCryptographicHash::Sha256).toHex(),
                             {"Faster start."}};
    const QByteArray payload = release.toJson();
    feed->answer("/feed/latest-mac.json", {200, TestSigner::envelope(payload, account->signer.signRaw(payload))});
    account->server.answer("/api/auth/start", {200, AccountServer::startAnswer(account->server.url("/device").toString())});
    account->server.answer("/api/auth/poll", {200, account->genuine("account", 10LL * 365 * 24 * 3600)});

    ASSERT_TRUE(s.open("settings"));
    ASSERT_NE(s.item("accountCard/signIn"), nullptr);
    EXPECT_EQ(s.item("accountCard/signedInTag"), nullptr);

    // Sign in: the code shows, the browser is sent to the page, the answer signs in.
    ASSERT_TRUE(s.click("accountCard/signIn"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return text(s.item("accountCard/userCode")) == "ABCD-EFGH"; }));
    shot(s, "settings-waiting");
    const QJsonArray opened = s.world.mac.state("opened").value("opened").toArray();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().toObject().value("target"), account->server.url("/device").toString());
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("accountCard/signedInFace") != nullptr; }));
    EXPECT_EQ(text(s.item("accountCard/accountName")), "Ada");
    EXPECT_EQ(text(s.item("accountCard/avatarLetter")), "A");
    EXPECT_EQ(text(s.item("accountCard/accountMessage")), "Signed in as Ada.");
    ASSERT_NE(s.item("accountCard/signedInTag"), nullptr);
    shot(s, "settings-signed-in");

    ASSERT_TRUE(s.click("accountCard/manageAccount"));
    EXPECT_EQ(s.world.mac.state("opened").value("opened").toArray().last().toObject().value("target"),
              "http://127.0.0.1:9/account") << "a simulated Mac keeps the maker's pages on loopback";

    ASSERT_TRUE(s.click("accountCard/signOut"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("accountCard/signIn") != nullptr; }));
    EXPECT_EQ(text(s.item("accountCard/accountMessage")), "Signed out.");

    // Check for updates: the signed newer release and its notes.
    EXPECT_EQ(s.item("updateCard/installUpdate"), nullptr);
    ASSERT_TRUE(s.click("updateCard/checkUpdates"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return text(s.item("updateCard/updateStatus")) == "Version 9.9.0 is available."; }));
    EXPECT_EQ(text(s.item("updateCard/updateNotes")), "\u2022 Faster start.");
    QQuickItem *install = s.item("updateCard/installUpdate");
    ASSERT_NE(install, nullptr);
    EXPECT_FALSE(install->isEnabled()) << "the tests do not run from an application bundle";
    EXPECT_EQ(feed->requests().size(), 1);
    shot(s, "settings-update-found");

    // A switch sits beside its own row, whose long detail wraps to the card.
    QQuickItem *row = s.item("behaviourCard/menuBarOption");
    QQuickItem *toggle = s.item("behaviourCard/menuBarOption/switch");
    const QPointF centre = toggle->mapToItem(row, QPointF(0, toggle->height() / 2));
    EXPECT_NEAR(centre.y(), row->height() / 2, 1.0);
    EXPECT_LE(s.item("behaviourCard/menuBarOption/detail")->height(), row->height());

    // The menu-bar switch stores the mode.
    ASSERT_TRUE(s.click("behaviourCard/menuBarOption/switch"));
    EXPECT_FALSE(s.app().menuBar()->value());
    EXPECT_EQ(AppSettings::value("menuBar"), QVariant(false));
    shot(s, "settings-behaviour");

    // The motion choice is stored at once.
    ASSERT_TRUE(s.click("lookCard/motion-off"));
    EXPECT_EQ(AppSettings::value("animations"), QVariant("off"));

    // Open at login fails here: the note says why and the switch stays off.
    s.world.mac.updateState("loginitem", [](QJsonObject &o) { o["failure"] = "Login items need a signed app."; });
    EXPECT_EQ(s.item("behaviourCard/settingsNote"), nullptr);
    ASSERT_TRUE(s.click("behaviourCard/loginOption/switch"));
    EXPECT_EQ(text(s.item("behaviourCard/settingsNote")), "Open at login: Login items need a signed app.");
    EXPECT_FALSE(s.item("behaviourCard/loginOption/switch")->property("isOn").toBool());

    // The data folder and the website open through the workspace.
    ASSERT_TRUE(s.click("behaviourCard/openDataFolder"));
    ASSERT_TRUE(s.click("behaviourCard/openWebsite"));
    const QJsonArray opens = s.world.mac.state("opened").value("opened").toArray();
    ASSERT_GE(opens.size(), 2);
    EXPECT_EQ(opens[opens.size() - 2].toObject().value("kind"), "file");
    EXPECT_EQ(opens.last().toObject().value("target"), "http://127.0.0.1:9");

    // A theme chip stores the theme and rebuilds the page with it chosen.
    EXPECT_TRUE(s.item("lookCard/theme-dark")->property("selected").toBool());
    const int version = s.app().themeVersion();
    ASSERT_TRUE(s.click("lookCard/theme-extreme"));
    EXPECT_EQ(s.app().themeVersion(), version + 1);
    EXPECT_EQ(AppSettings::theme(), "extreme");
    ASSERT_TRUE(ShellScene::waitFor([&] {
        QQuickItem *chip = s.item("lookCard/theme-extreme", false);
        return chip && chip->property("selected").toBool();
    }));
    shot(s, "settings-extreme");
}
