// The Crash fixer page driven like a user over a store on a simulated Mac.
#include "ShellScene.h"

#include "AIServerDouble.h"
#include "CrashModel.h"
#include "MemorySecretStore.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The path lies inside the simulated home folder, so nothing here touches the reports of the
// machine that runs the cases.
QString userReports(const SimMac &mac)
{
    return mac.home() + QStringLiteral("/Library/Logs/DiagnosticReports");
}

// The modification time is set after the text has been flushed. A write still sitting in the
// buffer would reach the file later and move its time back to now.
void writeReport(const SimMac &mac, const QString &name, const QByteArray &text, qint64 secondsAgo)
{
    QFile f(userReports(mac) + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.flush();
    f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
}

// A missing item yields a marker text rather than a null dereference, so a failed comparison shows
// that the path was not found.
QString text(ShellScene &s, const QString &path)
{
    QQuickItem *item = s.item(path);
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

TEST(CrashPageScene, CardsShowTheReportsAndTheirButtonsWork)
{
    ShellScene s;
    ASSERT_TRUE(s.open("crashes"));
    // A card is named "crash-" followed by the group's id, which is the application and the kind
    // joined without a space: "Starfall Tactics" and "Crash".
    const QString newest = "crash-Starfall TacticsCrash";
    // The reports are read in the background, so the cards do not exist yet when the page opens.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item(newest + "/showReport") != nullptr; }));
    EXPECT_EQ(s.item("emptyCrashes"), nullptr);
    EXPECT_EQ(text(s, newest + "/app"), "Starfall Tactics");
    // The comparison ignores case, so the label may be shown in capitals without breaking it.
    EXPECT_EQ(text(s, newest + "/kind/label").toLower(), "crash");
    EXPECT_EQ(text(s, newest + "/count"), "\u00D7 2");
    EXPECT_TRUE(text(s, newest + "/last").startsWith("Last: "));
    EXPECT_NE(s.item("crash-macOSKernel panic/exception"), nullptr);

    // "Show report" reveals the group's newest report.
    ASSERT_TRUE(s.click(newest + "/showReport"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return !s.world.mac.state("opened").isEmpty(); }));
    const QJsonArray opened = s.world.mac.state("opened").value("opened").toArray();
    ASSERT_FALSE(opened.isEmpty());
    const QJsonObject last = opened.last().toObject();
    EXPECT_EQ(last.value("kind").toString(), "reveal");
    // The last thing opened must be the first report of the first group, since groups and the
    // reports in them are listed newest first.
    EXPECT_EQ(last.value("target").toString(), s.app().crashes()->groups().first().reports.first().file);

    // "Scan again" finds a report written since, and puts it first.
    writeReport(s.world.mac, "Late Game-2024-06-11-120000.ips", R"({"app_name":"Late Game","bug_type":"309"})" "\n{}",
                60);
    ASSERT_TRUE(s.click("scanAgain"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("crash-Late GameCrash") != nullptr; }));
    EXPECT_EQ(s.app().crashes()->groups().first().app, "Late Game");
}

TEST(CrashPageScene, AskZorOpensThePanel)
{
    ShellScene s;
    // Whatever the assistant sends stays on this machine.
    MemorySecretStore keys;
    // The store is a local object installed for the whole process. It has to be taken out again at
    // the end, before it goes out of scope.
    Keychain::setStore(&keys);
    AISettings::clearCache();
    AIServerDouble server;
    server.on("/shared/openai/v1/chat/completions", AIServerDouble::Reply::chat("Update the game."), -1);
    // The address must be set before the click that sends the question. It belongs to the whole
    // process, so it is removed afterwards to keep other cases unaffected.
    qputenv("ZORVEK_AI_TEST_SERVER", server.url().toUtf8());

    ASSERT_TRUE(s.open("crashes"));
    EXPECT_FALSE(s.app().zorOpen());
    ASSERT_TRUE(s.click("crash-Starfall TacticsCrash/ask"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.app().zorOpen(); }));

    qunsetenv("ZORVEK_AI_TEST_SERVER");
    Keychain::setStore(nullptr);
}

TEST(CrashPageScene, MarkupInAReportShowsAsTyped)
{
    // No slash: the card's object name is part of an item path.
    const QString name = "<b>Bold<i> & co";
    // The callback writes the report before the page is opened, so the first scan already finds it
    // and no rescan is needed.
    ShellScene s({}, false, [&](SimMac &mac) {
        writeReport(mac, "bold.ips",
                    R"({"app_name":"<b>Bold<i> & co","bug_type":"309"})"
                    "\n"
                    R"({"exception":{"type":"<font color=red>EXC<br>"}})",
                    30);
    });
    ASSERT_TRUE(s.open("crashes"));
    const QString card = "crash-" + name + "Crash";
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item(card + "/app") != nullptr; }));
    for (const char *field : {"app", "exception"}) {
        QQuickItem *item = s.item(card + "/" + field);
        ASSERT_NE(item, nullptr);
        // The property arrives from QML as a plain number. Checking the text alone would not do,
        // as it reads the same whether or not the item renders the tags.
        EXPECT_EQ(item->property("textFormat").toInt(), 0 /* Text.PlainText */) << field;
    }
    EXPECT_EQ(text(s, card + "/app"), name);
    EXPECT_EQ(text(s, card + "/exception"), "<font color=red>EXC<br>");
    // The explanation names the application escaped, so it reads as typed.
    EXPECT_TRUE(text(s, card + "/cause").contains("&lt;b&gt;Bold&lt;i&gt; &amp; co"));
}

TEST(CrashPageScene, AMacWithoutReportsShowsTheEmptyCard)
{
    // Reports are read from the user's folder and the system's, so both have to go; one left over
    // would put a card on the page.
    ShellScene s({}, false, [](SimMac &mac) {
        QDir(userReports(mac)).removeRecursively();
        QDir(mac.path("/Library/Logs/DiagnosticReports")).removeRecursively();
    });
    ASSERT_TRUE(s.open("crashes"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("emptyCrashes") != nullptr; }));
    EXPECT_FALSE(s.app().crashes()->loading());
    EXPECT_EQ(s.item("crashSpinner"), nullptr);
}
