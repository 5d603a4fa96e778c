/*
 * Calls the assistant's tools as a model would, by tool name and JSON argument text, and pins the
 * exact answers. Each fixture test gets its own simulated Mac, store, tool runner and suggestion
 * list; small helpers swap the catalog, cut the ids out of a search answer and write dated report
 * files. The runner reads the store at call time, so a test may change catalog or item state
 * between calls. Suggestions pile up in one list over a test's calls, so the order of calls
 * matters where a tool looks for repeats. Expected texts are compared whole, so any change of
 * wording in a tool shows up here.
 */
#include "support/QtPrinters.h"

#include "AgentWorld.h"

#include "Assistant/AgentToolSchemas.h"
#include "Assistant/AgentTools.h"
#include "Assistant/ZorMemory.h"
#include "Platform/SystemRoot.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared, and SetUp runs after all of them. The
// simulated Mac therefore stands before the store and the tools are made.
class Tools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed zone and locale keep text made from dates and numbers the same on each machine.
        // TZ is not put back afterwards, so it stays set for later tests in the same process.
        qputenv("TZ", "UTC");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Turns the arguments into compact JSON and goes through runText, so a test with an object
    // takes the same way as one with raw text.
    QString run(const QString &name, const QJsonObject &args)
    {
        return runText(name, QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
    }
    // Takes the argument text untouched, which lets a test pass text that is empty, not JSON, or
    // JSON but not an object.
    QString runText(const QString &name, const QString &args) { return tools.run(name, args, suggestions); }

    SimMac mac;
    FixedStore store = FixedStore::macBook();
    // Has to stay below store, which must exist before it can be handed over here.
    AgentTools tools{store};
    // Handed to each call and not emptied between calls: a later call sees what an earlier one
    // suggested.
    QList<AgentSuggestion> suggestions;
};

// A catalog entry without actions.
QJsonObject entry(const QString &id, const QString &name, const QString &description = "Does a thing.",
                  const QJsonObject &more = {})
{
    // Values in more are inserted last and replace a default of the same key, so a test can
    // override the category or the empty action list as well as add keys such as "why" or
    // "recommended".
    QJsonObject o{{"id", id}, {"name", name}, {"description", description}, {"category", "Input"}, {"actions", QJsonArray{}}};
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

void setCatalog(FixedStore &store, const QJsonArray &entries)
{
    // Replaces the whole catalog. Item state such as applied has to be set after this call, once
    // the new items are there.
    store.setCatalog(QJsonDocument(entries).toJson());
}

QStringList ids(const QString &searchAnswer)
{
    // Keeps what stands before the first " | " of each line: "a | Alpha | Input" gives "a". A line
    // without the separator is kept whole, so an answer of "No tweak matches. Try other words."
    // comes back as a list of that one sentence and fails a comparison with ids.
    QStringList out;
    for (const QString &line : searchAnswer.split('\n'))
        out.append(line.section(" | ", 0, 0));
    return out;
}

void touch(const QString &path, const QDateTime &modified)
{
    // ASSERT_TRUE needs a function that returns void. On failure it leaves only this helper, and
    // the calling test goes on with the failure recorded.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("{}");
    f.close();
    // Set once nothing more is written, or the write would renew it.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // setFileTime works on an open file, hence the second open, this time for reading.
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

TEST(ToolSchemas, TenToolsInTheirShape)
{
    // The order of the names is checked too, as the checks further down pick schemas by position.
    QStringList names;
    for (const QJsonValue &t : AgentToolSchemas::schemas()) {
        EXPECT_EQ(t["type"], "function");
        const QJsonObject parameters = t["function"]["parameters"].toObject();
        EXPECT_EQ(parameters["type"], "object");
        EXPECT_TRUE(parameters["properties"].isObject());
        EXPECT_TRUE(parameters["required"].isArray());
        names.append(t["function"]["name"].toString());
    }
    EXPECT_EQ(names, (QStringList{"search_tweaks", "get_mac_info", "read_mac_data", "get_crash_report",
                                  "list_applied_tweaks", "suggest_tweaks", "suggest_action", "open_page", "remember",
                                  "forget"}));

    // QJsonObject keeps its keys sorted, so the compact text is stable: "description" comes before
    // "name" and "function" before "type", whatever order the schema was written in.
    const QJsonObject search = AgentToolSchemas::schemas().at(0).toObject();
    EXPECT_EQ(QJsonDocument(search).toJson(QJsonDocument::Compact),
              R"({"function":{"description":"Search Zorvek's Mac tweak catalog by keywords (e.g. 'mouse acceleration', )"
              R"('hot corners', 'power'). Returns matching tweaks with id, risk, whether applied and whether they fit )"
              R"(this Mac.","name":"search_tweaks","parameters":{"properties":{"only_not_applied":{"description":)"
              R"("true to hide tweaks already applied","type":"boolean"},"query":{"description":"keywords","type":)"
              R"("string"}},"required":["query"],"type":"object"}},"type":"function"})");
    // Gives the parameters of the tool at position i in the name list above: 1 is get_mac_info, 5
    // is suggest_tweaks, 9 is forget. The const return type picks the reading form of operator[],
    // which yields an undefined value for a missing key instead of inserting one.
    const auto parameters = [](int i) -> const QJsonObject {
        return AgentToolSchemas::schemas().at(i)["function"]["parameters"].toObject();
    };
    EXPECT_EQ(parameters(1), QJsonObject({{"type", "object"}, {"properties", QJsonObject{}}, {"required", QJsonArray{}}}));
    EXPECT_EQ(parameters(2)["properties"]["topic"]["enum"], QJsonArray({"health", "changes", "processes"}));
    EXPECT_EQ(parameters(5)["properties"]["tweak_ids"],
              QJsonObject({{"type", "array"}, {"items", QJsonObject{{"type", "string"}}}}));
    EXPECT_EQ(parameters(6)["properties"]["action"]["enum"], QJsonArray({"check_health", "apply_recommended"}));
    // The schema has to offer the same pages in the same order as AgentPrompt::pages(), or a model
    // could be told of a page the prompt does not know. The count below makes adding or dropping a
    // page a deliberate change.
    EXPECT_EQ(parameters(7)["properties"]["page"]["enum"], QJsonArray::fromStringList(AgentPrompt::pages()));
    EXPECT_EQ(AgentPrompt::pages().size(), 18);
    EXPECT_EQ(parameters(8)["properties"], QJsonObject({{"fact", QJsonObject{{"type", "string"}}}}));
    EXPECT_EQ(parameters(9)["required"], QJsonArray({"words"}));
}

TEST_F(Tools, SearchScoresNameCategoryDescriptionAndWhy)
{
    // For "mouse", accel matches in name and description, name-only in the name alone and why-only
    // just in its "why" text. name-only is marked recommended, which would put it first on equal
    // scores, so accel in front shows that the description adds to the score.
    setCatalog(store, {entry("accel", "Mouse acceleration", "Changes how the mouse speeds up."),
                       entry("why-only", "Pointer trails", "Draws trails.", {{"why", "Easier to see the mouse."}}),
                       entry("plain", "Key repeat", "Faster keys."),
                       entry("name-only", "Mouse keys", "Moves the pointer with keys.", {{"recommended", true}})});
    EXPECT_EQ(ids(run("search_tweaks", {{"query", "Mouse"}})), (QStringList{"accel", "name-only", "why-only"}));
    // Case and extra spaces do not count, and one matching word is enough: plain lacks "mouse" but
    // is listed for "keys". name-only moves to the front because both words are in its name.
    EXPECT_EQ(ids(run("search_tweaks", {{"query", "  MOUSE   keys "}})),
              (QStringList{"name-only", "accel", "why-only", "plain"}));
    EXPECT_EQ(run("search_tweaks", {{"query", "steam"}}), "No tweak matches. Try other words.");
    // A query of spaces, or one that is not a string, is answered like a search without a hit
    // rather than listing the whole catalog.
    EXPECT_EQ(run("search_tweaks", {{"query", "   "}}), "No tweak matches. Try other words.");
    EXPECT_EQ(run("search_tweaks", {{"query", 42}}), "No tweak matches. Try other words.");
}

TEST_F(Tools, SearchPutsRecommendedFirstAmongEqualScores)
{
    // All three names hold "dock" once and no description does, so the scores are equal. Being
    // recommended lifts second; first and third keep their catalog order, as all three do once
    // nothing is recommended.
    setCatalog(store, {entry("first", "Dock speed"), entry("second", "Dock size", "", {{"recommended", true}}),
                       entry("third", "Dock hiding")});
    EXPECT_EQ(ids(run("search_tweaks", {{"query", "dock"}})), (QStringList{"second", "first", "third"}));
    setCatalog(store, {entry("first", "Dock speed"), entry("second", "Dock size"), entry("third", "Dock hiding")});
    EXPECT_EQ(ids(run("search_tweaks", {{"query", "dock"}})), (QStringList{"first", "second", "third"}));
}

TEST_F(Tools, SearchAnswersTwelveAndFiltersAppliedOnlyWhenAskedWithTrue)
{
    // Twenty entries match equally well, so the cap of twelve is what shortens the answer, and
    // catalog order puts t0 first unless it is filtered out.
    QJsonArray many;
    for (int i = 0; i < 20; ++i)
        many.append(entry(QString("t%1").arg(i), QString("Finder tweak %1").arg(i)));
    setCatalog(store, many);
    store.fixedItems[0].applied = true;
    EXPECT_EQ(run("search_tweaks", {{"query", "finder"}}).split('\n').size(), 12);

    // Only a JSON true hides the applied t0 and makes t1 the first line. The string "true", the
    // number 1 and null do not turn the filter on.
    const QList<std::pair<QJsonValue, QString>> flags{
        {true, "t1"}, {false, "t0"}, {"true", "t0"}, {1, "t0"}, {QJsonValue::Null, "t0"}};
    for (const auto &[flag, first] : flags)
        EXPECT_EQ(ids(run("search_tweaks", {{"query", "finder"}, {"only_not_applied", flag}})).first(), first)
            << QJsonDocument(QJsonArray{flag}).toJson().constData();
}

TEST_F(Tools, DescribeLine)
{
    // Each optional part of the line has a source here: "needs log out" comes from logout, "macOS
    // resets it on restart" from persistent being false, and "asks for the admin password" from
    // the action's admin flag.
    store.setCatalog(R"([{"id": "spotlight-off", "name": "Turn off Spotlight", "category": "Interface",
        "risk": "medium", "recommended": true, "logout": true, "persistent": false,
        "description": "Stops indexing.", "caution": "Search stops working.",
        "actions": [{"type": "shell", "apply": "/usr/bin/mdutil -a -i off", "undo": "/usr/bin/mdutil -a -i on",
                     "check": "/usr/bin/mdutil -s /", "admin": true}]}])");
    // A reference into the store: applied and unfit are the state of an item on this Mac and are
    // set here, not in the catalog JSON.
    AgentStore::Item &item = store.item("spotlight-off");
    item.applied = true;
    item.unfit = "Needs macOS 14.";
    EXPECT_EQ(AgentTools::describe(item),
              "spotlight-off | Turn off Spotlight | Interface | risk medium | APPLIED | recommended | DOES NOT FIT "
              "THIS MAC: Needs macOS 14. | needs log out | asks for the admin password | macOS resets it on restart | "
              "Stops indexing. | caution: Search stops working.");
    // A part that does not apply is left out together with its separator: no APPLIED, recommended
    // or DOES NOT FIT here, and the risk is followed at once by the log out note.
    EXPECT_EQ(AgentTools::describe(FixedStore::macBook().item("tcp-delayed-ack")),
              "tcp-delayed-ack | Turn off TCP delayed ACK | Network | risk low | needs log out | asks for the admin "
              "password | macOS resets it on restart | Acknowledges every packet at once. | caution: Uses a little "
              "more upload.");
}

TEST_F(Tools, AppliedList)
{
    // Takes no arguments, so empty text does as well as "{}". A tweak that is set without Zorvek
    // having done it is listed too, with a note that says so.
    EXPECT_EQ(runText("list_applied_tweaks", ""),
              "mouse-accel-off: Turn off mouse acceleration [Input]\n"
              "metal-hud: Show the Metal HUD [Gaming] (already set on this Mac, not by Zorvek)");
    for (AgentStore::Item &i : store.fixedItems)
        i.applied = false;
    EXPECT_EQ(runText("list_applied_tweaks", "{}"), "No tweaks are applied yet.");
}

TEST_F(Tools, SuggestTweaks)
{
    // The second id has capitals so that the cases can tell the catalog's spelling from the one
    // the model sent.
    setCatalog(store, {entry("a", "Alpha"), entry("Mixed-Case", "Beta")});
    // One call and the state after it. The cases share the fixture's suggestion list, so they
    // build on each other and cannot be reordered.
    struct Case
    {
        const char *name;
        QString arguments;
        QString answer;
        QStringList targets; // of the suggestions after the call
    };
    // In the first case "a" is taken, "A" repeats it in another case and "x" is unknown, which
    // makes 2 skipped. Asking for "a" again adds nothing and is answered as if no id existed. In
    // the third, "mixed-case" is stored as "Mixed-Case", while 7 and null are not strings and are
    // left out of the skipped count.
    const QList<Case> cases{
        {"ids in any case", R"({"tweak_ids": ["a", "A", "x"]})",
         "Shown to the user with Apply buttons: Alpha. 2 id(s) were unknown or repeated and skipped. Nothing was "
         "applied.",
         {"a"}},
        {"again in the same question", R"({"tweak_ids": ["a"]})", "None of these ids exist. Use ids from search_tweaks.",
         {"a"}},
        {"catalog spelling kept", R"({"tweak_ids": ["mixed-case", 7, null], "reason": "Fits"})",
         "Shown to the user with Apply buttons: Beta. Nothing was applied.", {"a", "Mixed-Case"}},
        {"not an array", R"({"tweak_ids": "a"})", "None of these ids exist. Use ids from search_tweaks.",
         {"a", "Mixed-Case"}},
        {"not json", "tweak_ids: a", "None of these ids exist. Use ids from search_tweaks.", {"a", "Mixed-Case"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(runText("suggest_tweaks", c.arguments), c.answer) << c.name;
        QStringList targets;
        for (const AgentSuggestion &s : suggestions)
            targets.append(s.target);
        EXPECT_EQ(targets, c.targets) << c.name;
    }
    // A missing reason stays absent (nullopt) instead of becoming an empty text; the second
    // suggestion carries the reason given with its call.
    EXPECT_EQ(suggestions.at(0), (AgentSuggestion{"tweak", "a", "Alpha", std::nullopt}));
    EXPECT_EQ(suggestions.at(1), (AgentSuggestion{"tweak", "Mixed-Case", "Beta", "Fits"}));
}

TEST_F(Tools, SuggestActionAndOpenPage)
{
    // Action and page names must match exactly, so "Check_health" and "power" are unknown. An
    // action is shown once per list, but a page may be offered again, here with another label. A
    // label that is not a string gives way to the default "Open Crashes".
    const QList<std::tuple<QString, QJsonObject, QString>> calls{
        {"suggest_action", {{"action", "check_health"}, {"reason", "Your Mac runs hot."}},
         "Shown to the user with a 'Do it' button: Run the Mac health check. Nothing has run."},
        {"suggest_action", {{"action", "check_health"}}, "Already shown."},
        {"suggest_action", {{"action", "Check_health"}}, "Unknown action."},
        {"suggest_action", {}, "Unknown action."},
        {"suggest_action", {{"action", "apply_recommended"}},
         "Shown to the user with a 'Do it' button: Open Apply recommended. Nothing has run."},
        {"open_page", {{"page", "Power"}}, "Button shown."},
        {"open_page", {{"page", "Power"}, {"label", "Open Power tweaks"}}, "Button shown."},
        {"open_page", {{"page", "Power tweaks"}}, "Unknown page."},
        {"open_page", {{"page", "power"}}, "Unknown page."},
        {"open_page", {{"page", "Crashes"}, {"label", 3}}, "Button shown."},
    };
    for (const auto &[tool, args, answer] : calls)
        EXPECT_EQ(run(tool, args), answer) << tool.toStdString() << QJsonDocument(args).toJson().constData();
    // Five of the ten calls leave a suggestion. The repeated action did not add one, nor did the
    // unknown names, and the first reason is kept.
    EXPECT_EQ(suggestions, (QList<AgentSuggestion>{
                               {"action", "check_health", "Run the Mac health check", "Your Mac runs hot."},
                               {"action", "apply_recommended", "Open Apply recommended", std::nullopt},
                               {"page", "Power", "Open Power", std::nullopt},
                               {"page", "Power", "Open Power tweaks", std::nullopt},
                               {"page", "Crashes", "Open Crashes", std::nullopt},
                           }));
}

TEST_F(Tools, RememberRefusesWhatLooksSecret)
{
    // Covers the shapes that must not reach the memory file: an email address, password words in
    // any case and inside longer words, card numbers with and without separators, keys known by
    // their prefix, a long mix of letters and digits without one, and phone numbers in several
    // notations.
    const QStringList refused{
        "my email is alex@example.com",
        "Password is hunter2",
        "the wifi PASSWD is 1234",
        "uses mypasswordmanager",
        "card 4111111111111111",
        "card 4111 1111 1111 1111",
        "amex 3782-822463-10005",
        "groq key gsk_8fJ2kLmN0pQrStUv",
        "gemini key AIzaSyD-1234567890abcdef",
        "openai key sk-proj-abc123",
        "openrouter key sk-or-v1-0a1b2c3d",
        "cerebras key csk-4f5g6h7j8k",
        "mistral key is 3fKq9ZrT7wXb2LmN8pVc4HdY6sJa1GeU",
        "call me at +44 7700 900123",
        "phone (555) 123-4567",
        "phone 555-123-4567",
        "portable 06 12 34 56 78",
    };
    for (const QString &fact : refused) {
        EXPECT_EQ(run("remember", {{"fact", fact}}), "Not saved: it looks like a key, password or personal detail.")
            << fact.toStdString();
    }
    // Has to be checked before the facts below are saved. A refused fact must not even create the
    // file.
    EXPECT_FALSE(QFile::exists(ZorMemory::file()));

    // Near misses that must pass: "disk-image" and "task-switches" hold "sk-" inside a word,
    // 12345678901 is a long number but no card, and the date, version and screen sizes are digits
    // with separators but no phone number.
    const QStringList kept{
        "number 12345678901",
        "plays CS2 at 1440p 144 Hz on a 2560x1440 screen",
        "keeps a disk-image of old games",
        "bought the Mac on 2024-11-08",
        "runs macOS 14.5.1 with CrossOver 24",
        "task-switches with Cmd-Tab a lot",
    };
    for (const QString &fact : kept)
        EXPECT_EQ(run("remember", {{"fact", fact}}), "Saved: " + fact) << fact.toStdString();
    // Facts are kept word for word and in the order they were saved.
    EXPECT_EQ(ZorMemory::facts(), kept);

    EXPECT_EQ(runText("remember", "{}"), "Nothing to save.");
    // The words need not stand in the fact's order or next to each other: "runs macOS 14.5.1 with
    // CrossOver 24" holds both, with 14.5 as part of 14.5.1.
    EXPECT_EQ(run("forget", {{"words", "CrossOver 14.5"}}), "Removed 1 fact(s).");
    // The number 5 is not read as the text "5", although the saved 12345678901 contains that
    // digit.
    EXPECT_EQ(run("forget", {{"words", 5}}), "Nothing matched.");
}

TEST_F(Tools, ArgumentsThatAreNotAnObjectCountAsAbsent)
{
    // The empty text, the array and the bare string are not objects, and a value of the wrong type
    // inside an object is treated as missing as well. The one well-formed "changes" call shows
    // that the topic itself is fine. Tool names are matched with their case.
    const QList<std::tuple<QString, QString, QString>> calls{
        {"read_mac_data", "", "Unknown topic. Use one of: health, changes, processes."},
        {"read_mac_data", "[\"changes\"]", "Unknown topic. Use one of: health, changes, processes."},
        {"read_mac_data", "{\"topic\": [\"changes\"]}", "Unknown topic. Use one of: health, changes, processes."},
        {"read_mac_data", "{\"topic\": \"changes\"}", "Zorvek has not changed anything yet."},
        {"open_page", "\"Power\"", "Unknown page."},
        {"remember", "{\"fact\": true}", "Nothing to save."},
        {"Search_tweaks", "{}", "Unknown tool."},
        {"", "{}", "Unknown tool."},
    };
    for (const auto &[tool, args, answer] : calls)
        EXPECT_EQ(runText(tool, args), answer) << tool.toStdString() << " " << args.toStdString();
    // The refused open_page call must not leave a button behind.
    EXPECT_TRUE(suggestions.isEmpty());
}

TEST_F(Tools, MacInfoIsTheSummaryAndTheLiveLoad)
{
    // The load is read once by the tool and once for the expected text, so the two agree only
    // while the simulated Mac's values stand still.
    const AgentPrompt prompt(store);
    EXPECT_EQ(runText("get_mac_info", "{}"), prompt.macSummary() + "\nLive now:\n" + prompt.liveSummary());
}

TEST_F(Tools, CrashReportReadsNamesAndDatesOfTheLastThirtyDays)
{
    // Both folders are reached through SystemRoot, the same way for the user's reports and the
    // system's.
    const QString user = SystemRoot::homePath("Library/Logs/DiagnosticReports");
    const QString system = SystemRoot::path("/Library/Logs/DiagnosticReports");
    // Emptied and made anew, so that only files written by this test are counted.
    for (const QString &dir : {user, system}) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
    }
    EXPECT_EQ(AgentTools::crashReport(), "No crash, hang or panic reports in the last 30 days.");

    // Taken once, so that the file times and the expected dates come from the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    // Only the Safari report counts, by its file time of ten days ago and not the date in its
    // name. The others each miss one condition: a different extension, 31 days of age, an
    // extension in capitals, a folder named like a report, and a link whose target does not exist.
    touch(user + "/Safari-2025-01-02-101010.ips", now.addDays(-10));
    touch(user + "/notes.txt", now.addDays(-1));
    touch(user + "/Old-2024-01-01.crash", now.addDays(-31));
    touch(user + "/Upper-2025.IPS", now.addDays(-1));
    QDir().mkpath(user + "/Retired.ips");
    QFile::link(user + "/gone", user + "/Ghost-2025.hang");
    EXPECT_EQ(AgentTools::crashReport(), "1 reports in 30 days (0 kernel panic(s)). By app: Safari: 1\nNewest:\n"
                                             + AgentPrompt::dateTime(now.addDays(-10))
                                             + "  Safari-2025-01-02-101010.ips");

    // A report counts as a panic by its .panic extension or by a name that starts with "panic".
    // The app is the part before the first dash, and "---.hang", which has nothing there, is
    // listed as ".hang".
    touch(system + "/Kernel-2025-01-03.panic", now.addDays(-2));
    touch(system + "/panic-full-2025.ips", now.addDays(-3));
    touch(user + "/Safari-2025-01-04.spin", now.addDays(-4));
    touch(user + "/---.hang", now.addDays(-5));
    const QStringList lines = AgentTools::crashReport().split('\n');
    // Apps are sorted by count, and equal counts follow the age of their reports: Kernel at two
    // days, panic at three and .hang at five.
    EXPECT_EQ(lines.at(0), "5 reports in 30 days (2 kernel panic(s)). By app: Safari: 2, Kernel: 1, panic: 1, .hang: 1");
    EXPECT_EQ(lines.mid(2), (QStringList{AgentPrompt::dateTime(now.addDays(-2)) + "  Kernel-2025-01-03.panic",
                                         AgentPrompt::dateTime(now.addDays(-3)) + "  panic-full-2025.ips",
                                         AgentPrompt::dateTime(now.addDays(-4)) + "  Safari-2025-01-04.spin",
                                         AgentPrompt::dateTime(now.addDays(-5)) + "  ---.hang",
                                         AgentPrompt::dateTime(now.addDays(-10)) + "  Safari-2025-01-02-101010.ips"}));
}

TEST_F(Tools, CrashReportListsTenAppsAndFifteenFiles)
{
    const QString user = SystemRoot::homePath("Library/Logs/DiagnosticReports");
    QDir(user).removeRecursively();
    // The system folder stays missing here, which has to read as a folder without reports.
    QDir(SystemRoot::path("/Library/Logs/DiagnosticReports")).removeRecursively();
    QDir().mkpath(user);
    const QDateTime now = QDateTime::currentDateTime();
    // i / 6 is 0 for App0 to App5 and 1 for App6 to App11, so the first six get one file and the
    // rest two: 6 + 12 = 18. The offset of i * 2 + n minutes gives each file a time of its own,
    // with App0 the newest, which fixes the order among equal counts.
    for (int i = 0; i < 12; ++i)
        for (int n = 0; n <= i / 6; ++n)
            touch(user + QString("/App%1-%2.ips").arg(i).arg(n), now.addSecs(-60 * (i * 2 + n)));
    const QStringList lines = AgentTools::crashReport().split('\n');
    // Ten apps fit: the six with two reports, then App0 to App3. App4 and App5 are cut from the
    // list, yet their reports are in the total of 18.
    EXPECT_EQ(lines.at(0), "18 reports in 30 days (0 kernel panic(s)). By app: App6: 2, App7: 2, App8: 2, App9: 2, "
                           "App10: 2, App11: 2, App0: 1, App1: 1, App2: 1, App3: 1");
    // Two heading lines and fifteen of the eighteen files.
    EXPECT_EQ(lines.size(), 2 + 15);
}
