/*
 * Checks the small value types around the store without building a store: the start page, page
 * equality and hashing, the mascot's mood, category texts and the profile file format. Where there
 * are many inputs they sit in a table that runs through a single static function. Only the start
 * page test needs a simulated Mac, because it writes the setting with the defaults tool; the
 * others work on values in memory.
 */
#include "AppModel.h"
#include "CategoryInfo.h"
#include "MascotMood.h"
#include "Page.h"
#include "ProfileFile.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Only the exact lower-case text of an accepted page is followed. Other case, text that is not
// accepted, an empty string, a number or no setting at all leads to the monitor page.
TEST(StorePage, StartPageFollowsTheExactSetting)
{
    SimMac mac;
    const struct {
        const char *type; // defaults write type, nullptr: absent
        const char *value;
        Page expected;
    } cases[] = {
        {nullptr, "", Page(Page::monitor)},
        {"-string", "settings", Page(Page::settings)},
        {"-string", "Settings", Page(Page::monitor)},
        {"-string", "history", Page(Page::history)},
        {"-string", "health", Page(Page::health)},
        {"-string", "cleaner", Page(Page::monitor)},
        {"-string", "", Page(Page::monitor)},
        {"-int", "1", Page(Page::monitor)},
    };
    // The cases share one Mac, so each writes or deletes the key before reading it. The delete is
    // not checked, since the key may not exist yet.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "absent") + " " + c.value);
        if (c.type)
            ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "startPage", c.type, c.value}).status, 0);
        else
            mac.tool("defaults", {"delete", "dev.zorvek.mac", "startPage"});
        EXPECT_EQ(AppModel::startPage(), c.expected);
    }
}

TEST(StorePage, TweaksPagesDifferByTheirExactCategory)
{
    EXPECT_NE(Page::tweaksPage("Power"), Page::tweaksPage("power"));
    EXPECT_EQ(Page::tweaksPage("Power"), Page::tweaksPage("Power"));
    // Equal pages must hash alike, or a page could not be found again as a key in a hash.
    EXPECT_EQ(qHash(Page::tweaksPage("Power")), qHash(Page::tweaksPage("Power")));
    EXPECT_NE(Page(Page::monitor), Page(Page::health));
    // A category given to a page other than tweaks takes no part in the comparison.
    EXPECT_EQ(Page(Page::settings, "ignored"), Page(Page::settings));

    EXPECT_EQ(Page(Page::windowsGames).name(), "windowsGames");
    EXPECT_EQ(Page::fromName("tweaks", "Input"), Page::tweaksPage("Input"));
    EXPECT_EQ(Page::fromName("Monitor"), std::nullopt);
}

// The rules run in this order: any busy signal, celebrating, loading, error toast, then a score of
// at least 90 with nothing pending. Several cases also set a signal of a lower rule, to show that
// the higher one wins.
TEST(StoreMood, RulesInOrderAtTheirBoundaries)
{
    struct Case {
        const char *name;
        MascotMood::Signals s;
        bool pending;
        MascotMood expected;
    };
    // Starts from default signals and changes only what a case names. It is generic because each
    // lambda passed in has its own type.
    const auto with = [](auto change) {
        MascotMood::Signals s;
        change(s);
        return s;
    };
    // NaN compares false with every number, so it can never reach the 90 that the cool mood needs.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"idle", {}, false, MascotMood::normal},
        {"bulk over everything", with([](auto &s) { s.bulkBusy = s.celebrating = s.loading = true; }), false,
         MascotMood::working},
        {"one busy", with([](auto &s) { s.anyBusy = s.errorToast = true; }), false, MascotMood::working},
        {"assistant", with([](auto &s) { s.assistantThinking = s.celebrating = true; }), false, MascotMood::working},
        {"celebration over loading", with([](auto &s) { s.celebrating = s.loading = true; }), false,
         MascotMood::goodjob},
        {"loading", with([](auto &s) { s.loading = s.errorToast = true; }), false, MascotMood::thinking},
        {"error toast over a healthy Mac", with([](auto &s) { s.errorToast = true; s.healthScore = 100; }), false,
         MascotMood::surprised},
        {"exactly 90", with([](auto &s) { s.healthScore = 90; }), false, MascotMood::cool},
        {"89", with([](auto &s) { s.healthScore = 89; }), false, MascotMood::normal},
        {"90 with a tweak pending", with([](auto &s) { s.healthScore = 90; }), true, MascotMood::normal},
        {"not a number", with([&](auto &s) { s.healthScore = nan; }), false, MascotMood::normal},
    };
    // Copied on purpose: the callback below is set on the case, and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        c.s.nothingRecommendedPending = [&] {
            ++asked;
            return !c.pending;
        };
        EXPECT_EQ(MascotMood::of(c.s).text(), c.expected.text());
        // The pending question may be asked only once the score is high enough. Written as a
        // negated comparison so that NaN is covered too, which "less than 90" would leave out.
        if (!(c.s.healthScore >= 90)) {
            EXPECT_EQ(asked, 0);
        }
    }
}

TEST(StoreMood, BuiltFromItsExactText)
{
    EXPECT_EQ(MascotMood::fromText("goodjob"), MascotMood(MascotMood::goodjob));
    EXPECT_EQ(MascotMood::fromText("wink")->text(), "wink");
    EXPECT_EQ(MascotMood::fromText("Happy"), std::nullopt);
}

TEST(StoreCategories, IconsAndSubtitles)
{
    EXPECT_EQ(CategoryInfo::icon("Gaming"), "gamecontroller");
    EXPECT_EQ(CategoryInfo::subtitle("Network"), "Latency and Wi-Fi spikes");
    // "All", a known name in the wrong case and an unknown name share the same fallback.
    for (const char *other : {"All", "gaming", "Audio"}) {
        EXPECT_EQ(CategoryInfo::icon(other), "slider.horizontal.3");
        EXPECT_EQ(CategoryInfo::subtitle(other), "Every tweak Zorvek can apply on this Mac");
    }
}

TEST(StoreProfile, WrittenWithSortedKeysAndReadLeniently)
{
    ProfileFile p;
    // Deliberately out of order: the keys are sorted on writing, but the list of tweaks must keep
    // its own order.
    p.tweaks = {"b", "a"};
    const QByteArray bytes = p.encode();
    EXPECT_LT(bytes.indexOf("\"app\""), bytes.indexOf("\"tweaks\""));
    EXPECT_LT(bytes.indexOf("\"tweaks\""), bytes.indexOf("\"version\""));
    EXPECT_TRUE(bytes.contains("\n    \"app\": \"Zorvek for Mac\""));
    EXPECT_EQ(ProfileFile::decode(bytes)->tweaks, QStringList({"b", "a"}));

    // Reading allows extra keys, any key order, another app name, a higher version and an empty
    // list. It refuses a missing key or a wrong type, including a version of 1.5, and one
    // non-string tweak rejects the whole file.
    const struct {
        const char *json;
        bool valid;
    } cases[] = {
        {R"({"app":"x","version":7,"tweaks":[],"extra":1})", true},
        {R"({"version":1,"tweaks":["a"],"app":"Zorvek for Mac"})", true},
        {R"({"app":"Zorvek for Mac","tweaks":["a"]})", false},
        {R"({"app":"Zorvek for Mac","version":"1","tweaks":["a"]})", false},
        {R"({"app":"Zorvek for Mac","version":1.5,"tweaks":["a"]})", false},
        {R"({"app":1,"version":1,"tweaks":["a"]})", false},
        {R"({"app":"Zorvek for Mac","version":1,"tweaks":"a"})", false},
        {R"({"app":"Zorvek for Mac","version":1,"tweaks":["a",2]})", false},
        {R"([{"app":"Zorvek for Mac","version":1,"tweaks":[]}])", false},
        {"not json", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProfileFile::decode(c.json).has_value(), c.valid) << c.json;
}
