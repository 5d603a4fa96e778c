// `zorvek --ask <question>` run as a real process against a simulated Mac, with
// every AI service pointed at a loopback double (or at one that was stopped).
#include "AIServerDouble.h"
#include "Console.h"
#include "ZorvekRun.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

using Reply = AIServerDouble::Reply;

namespace {

// Runs the program from start to finish and compares its exit status and printed lines with what
// the loopback service was told to answer. The fixture writes a one-tweak catalog and points the
// program at it through the environment, and ask does the same for the server address before each
// run. Tests queue replies on this path, run a question, then look at the requests the server
// recorded. The last test needs none of this and calls the text filter directly.
const QString kShared = QStringLiteral("/shared/openai/v1/chat/completions");

// The printed suggestion takes its title from here: the service sends just the id hud, and the
// output shows "Show the HUD (hud)".
const QByteArray kCatalog = "[{id: 'hud', name: 'Show the HUD', description: 'd', category: 'Gaming',"
                            " actions: [{type: 'defaults', domain: 'com.example.game', key: 'hud', value: true}]}]";

class AskMode : public ::testing::Test
{
protected:
    // The file object closes when SetUp returns, so the catalog is fully written before a test
    // starts the program.
    void SetUp() override
    {
        const QString path = mac.tempDir() + "/catalog.json";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kCatalog);
        qputenv("ZORVEK_CATALOG", path.toUtf8());
    }
    // The environment belongs to the whole test process, so both variables are removed here to
    // keep them from reaching later tests.
    void TearDown() override
    {
        qunsetenv("ZORVEK_CATALOG");
        qunsetenv("ZORVEK_AI_TEST_SERVER");
    }

    // Runs build/bin/zorvek with the AI services at `server`.
    Outcome ask(const QStringList &args, const QString &server)
    {
        qputenv("ZORVEK_AI_TEST_SERVER", server.toUtf8());
        return runZorvek(args);
    }

    // QCoreApplication keeps references to argc and argv, so these members must stay declared
    // before app and outlive it. The array's 10 bytes hold the 9 letters of the name and its
    // terminating zero.
    int argc = 1;
    char name[10] = "app_tests";
    char *argv[1] = {name};
    QCoreApplication app{argc, argv};
    SimMac mac;
};

} // namespace

TEST_F(AskMode, PrintsTheServiceTheAnswerAndItsSuggestions)
{
    // The question takes two requests: the first reply asks for three suggestions, the second
    // gives the answer. The suggestions are still printed after the text, in the order of the
    // calls.
    AIServerDouble server;
    server.on(kShared, Reply::toolCalls({toolCall("c1", "suggest_tweaks", {{"tweak_ids", QJsonArray{"hud"}}}),
                                         toolCall("c2", "suggest_action", {{"action", "check_health"}}),
                                         toolCall("c3", "open_page", {{"page", "Health"}, {"label", "Open\x1b]0;owned\x07 Health"}})}));
    // Only the control characters vanish, not the visible rest of an escape sequence: the colour
    // code leaves "[31m" behind. The line feed and tab stay, while the carriage return, bell and
    // U+009B go.
    server.on(kShared, Reply::chat("Frame times look fine.\r\nTry \x1b[31mthis\x1b[0m:\tthe HUD.\x07\u009b"));
    const Outcome r = ask({"--ask", "How do my games run?"}, server.url());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, QStringList({"[Zorvek's shared AI]", "Frame times look fine.", "Try [31mthis[0m:\tthe HUD.",
                                    "  -> tweak: Show the HUD (hud)",
                                    "  -> action: Run the Mac health check (check_health)",
                                    "  -> page: Open]0;owned Health (Health)"}));
    // The first request must hold the question as its last message and the catalog, one line per
    // tweak, in its first. The entry's "low" isn't set in the test catalog.
    const auto requests = server.requests(kShared);
    ASSERT_EQ(requests.size(), 2);
    const QJsonArray messages = requests.first().json()["messages"].toArray();
    EXPECT_EQ(messages.last()["content"].toString(), "How do my games run?");
    EXPECT_TRUE(messages.first()["content"].toString().contains("hud | Show the HUD | Gaming | low"));
}

TEST_F(AskMode, AFailedQuestionPrintsItsErrorAndStillEndsWithZero)
{
    QString stopped;
    {
        // The double is destroyed at the end of this block and just its address survives, so the
        // question goes to a server that has gone.
        AIServerDouble gone;
        stopped = gone.url();
    }
    Outcome r = ask({"--ask", "Anyone there?"}, stopped);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1);
    EXPECT_TRUE(r.lines[0].startsWith("Error: ")) << r.lines[0].toStdString();

    // The service's own words reach the terminal without their control characters.
    AIServerDouble server;
    server.on(kShared, Reply::error(429, "Slow \x1b[2Jdown."), -1);
    r = ask({"--ask", "Again?"}, server.url());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, QStringList({"Error: Slow [2Jdown."}));
}

TEST_F(AskMode, ABlankQuestionPrintsHowToAskAndAsksNothing)
{
    AIServerDouble server;
    // Covers both a null string and one of white space only, and the server must see no request
    // from either.
    for (const QString &blank : {QString(), QString(" \n\t ")}) {
        const Outcome r = ask({"--ask", blank}, server.url());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.lines, QStringList({"Usage: zorvek --ask <question>"}));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(Console, PrintableKeepsLineBreaksAndTabsOnly)
{
    struct Case { QString in; QString out; };
    // The literal is split before "cleared" because a hex escape takes in all hex digits that
    // follow, and the c would become part of it. The zero character is added as a QChar, since a
    // plain literal would end there.
    const QList<Case> cases = {
        {"plain text, ünïcödé ✓", "plain text, ünïcödé ✓"},
        {"two\nlines\tand a tab", "two\nlines\tand a tab"},
        {"over\rwritten", "overwritten"},
        {"\x1b[2J\x1b]0;title\x07" "cleared", "[2J]0;titlecleared"},
        {QString("nul") + QChar(0) + "byte" + QChar(0x7f) + QChar(0x85) + QChar(0x9b) + "end", "nulbyteend"},
        {"\x08\x0b\x0c", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Console::printable(c.in), c.out) << c.in.toStdString();
}
