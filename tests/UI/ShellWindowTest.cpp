// The main window driven like a user: clicks in a real scene over a real store on
// a simulated Mac.
#include "ShellScene.h"
#include "TagKind.h"
#include "Theme.h"

#include "System/Paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the main window with synthetic mouse and keyboard input, then checks both what the scene
// shows and what the app and the simulated Mac behind it hold. Each test builds its own ShellScene
// and finds items by object name, with a slash between a parent and a part, as in
// card-dock/switch. Pages, animations and tweak runs finish later than the input that starts them,
// so such results are polled with waitFor, while fixed waits check that a state holds. Many
// expected numbers follow from this catalog: six tweaks, two of them in Power, one recommended,
// one high risk and one whose command fails.
const QByteArray kCatalog = R"([
  {id: 'dock', name: 'Hide the Dock', description: 'Slides the Dock away.', category: 'Interface',
   recommended: true, why: 'More room for the game.',
   actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'autohide', value: true}]},
  {id: 'keys', name: 'Fast key repeat', description: 'Keys repeat sooner.', category: 'Input',
   actions: [{type: 'defaults', domain: 'NSGlobalDomain', key: 'KeyRepeat', value: 2}]},
  {id: 'risky', name: 'No hibernation', description: 'd', category: 'Power', risk: 'high',
   caution: 'A flat battery loses open work.',
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'hibernate', value: false}]},
  {id: 'ask', name: 'No Bonjour', description: 'Stops Bonjour adverts.', category: 'Network', risk: 'medium',
   caution: 'Printers may vanish.', confirm: 'Other devices will not see this Mac. Go on?',
   actions: [{type: 'defaults', domain: 'com.apple.mdns', key: 'quiet', value: true}]},
  {id: 'desk', name: 'Desktop only', description: 'd', category: 'Power', requires: ['desktop'],
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'desk', value: true}]},
  {id: 'broken', name: 'Broken', description: 'd', category: 'Gaming',
   actions: [{type: 'shell', apply: 'echo nope >&2; exit 3', check: 'false'}]},
])";

// Asks the world behind the window, not the switch on screen, so a check on it holds only when the
// tweak itself counts as applied.
bool applied(ShellScene &s, const char *id)
{
    return s.world.item(QString::fromLatin1(id)).applied;
}

// A path that finds nothing gives a marker with the path in it instead of a null access. A failed
// comparison then names the missing item, and inside waitFor the marker just compares unequal, so
// polling goes on until the item appears.
QString text(ShellScene &s, const QString &path)
{
    QQuickItem *i = s.item(path);
    return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
}

// The keys go to the window, which hands them to whatever has the focus, so a test must click the
// field first.
void type(ShellScene &s, const char *keys)
{
    for (const char *k = keys; *k; ++k)
        QTest::keyClick(&s.scene().window(), *k);
}

} // namespace

TEST(ShellWindow, SidebarFollowsTheCatalog)
{
    ShellScene s(kCatalog);
    // The whole catalog counts, including desk, whose card is disabled on this Mac because it
    // requires a desktop.
    EXPECT_EQ(s.item("nav-tweaks-All/count")->property("text").toString(), "6");
    EXPECT_EQ(s.item("nav-monitor/count"), nullptr);
    EXPECT_EQ(s.item("nav-settings/count"), nullptr);
    // The known categories first, in their order.
    const QStringList order = {"Gaming", "Input", "Interface", "Power", "Network"};
    // Starts below zero so that a first entry at y 0 still passes the strict comparison. Each
    // entry must then lie lower than the one before it in the expected order.
    qreal y = -1;
    for (const QString &category : order) {
        QQuickItem *entry = s.item("nav-tweaks-" + category);
        ASSERT_NE(entry, nullptr) << category.toStdString();
        EXPECT_GT(entry->y(), y) << category.toStdString();
        y = entry->y();
    }
    // Power holds risky and desk; again the unfit one is counted.
    EXPECT_EQ(text(s, "nav-tweaks-Power/count"), "2");
    EXPECT_EQ(s.item("nav-tweaks-Power")->property("icon").toString(), "bolt");
    EXPECT_EQ(s.item("nav-tweaks-All")->property("icon").toString(), "slider.horizontal.3");
    EXPECT_EQ(text(s, "appliedLine"), "0 of 6 tweaks applied");

    // Runs the tweak without a click in the window, so the sidebar has to follow a change that it
    // did not start. One of six gives a bar value of 1/6, which has no exact binary form, hence
    // the tolerance.
    s.world.run({"keys"}, true);
    EXPECT_TRUE(ShellScene::waitFor([&] { return text(s, "appliedLine") == "1 of 6 tweaks applied"; }));
    EXPECT_NEAR(s.item("appliedBar")->property("value").toDouble(), 1.0 / 6, 1e-9);
}

TEST(ShellWindow, EveryVisitBuildsThePageAfresh)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.click("nav-tweaks-Power"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-tweaks-Power") != nullptr; }));
    // A QPointer turns null when its item is destroyed. That is how the test tells a page that was
    // deleted from one that was merely hidden.
    QPointer<QQuickItem> first = s.page();
    EXPECT_EQ(text(s, "page-tweaks-Power/title"), "Power");

    ASSERT_TRUE(s.click("nav-tweaks-Input"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-tweaks-Input") != nullptr; }));
    // The old page may outlive the arrival of the new one by a while, so its end is waited for and
    // not checked at once.
    EXPECT_TRUE(ShellScene::waitFor([&] { return first.isNull(); }));
    EXPECT_EQ(s.app().page(), Page::tweaksPage("Input"));

    ASSERT_TRUE(s.click("nav-tweaks-Power"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-tweaks-Power") != nullptr; }));
    EXPECT_NE(s.page(), first.data());

    // A page of a later part: its entry opens an empty page area.
    ASSERT_TRUE(s.click("nav-crashes"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-crashes") != nullptr; }));
    EXPECT_EQ(s.app().page(), Page(Page::crashes));
    EXPECT_TRUE(s.item("nav-crashes")->property("selected").toBool());
    EXPECT_FALSE(s.item("nav-tweaks-Power")->property("selected").toBool());
}

TEST(ShellWindow, SettingsFromTheListOrTheGear)
{
    ShellScene s(kCatalog);
    for (const char *control : {"settingsButton", "nav-settings"}) {
        // Leaves Settings before each click. Otherwise the second control would find the page
        // already open from the first round and its click would prove nothing.
        s.app().open("monitor");
        ASSERT_TRUE(s.click(control)) << control;
        EXPECT_EQ(s.app().page(), Page(Page::settings)) << control;
        EXPECT_TRUE(s.item("nav-settings")->property("selected").toBool());
        EXPECT_TRUE(s.item("settingsButton")->property("active").toBool());
    }
}

TEST(ShellWindow, DataFolderOpensThroughTheWorkspace)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.click("openDataFolder"));
    ASSERT_TRUE(s.open("history"));
    ASSERT_TRUE(s.click("page-history/openDataFolder"));
    // Both controls must ask for the same folder, so the expected record holds one request twice.
    // Comparing the whole array also fails when a click opens something more.
    const QJsonObject request{{"kind", "file"}, {"target", Paths::support()}};
    EXPECT_EQ(s.world.mac.state("opened").value("opened").toArray(), QJsonArray({request, request}));
}

TEST(ShellWindow, RiskyTweaksAskFirst)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.open("tweaks", "All"));
    struct Case { const char *id; const char *title; const char *message; };
    // The two cases differ in where the message comes from. The tweak risky has only a caution,
    // and that is shown; ask has a caution and a confirm text, and the confirm text wins. The
    // title is the tweak's name in both.
    for (const Case c : {Case{"risky", "No hibernation", "A flat battery loses open work."},
                         Case{"ask", "No Bonjour", "Other devices will not see this Mac. Go on?"}}) {
        const QString card = QStringLiteral("card-") + c.id + "/switch";
        ASSERT_TRUE(s.click(card)) << c.id;
        ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("alert") != nullptr; })) << c.id;
        EXPECT_EQ(text(s, "alert/alertTitle"), c.title);
        EXPECT_EQ(text(s, "alert/alertMessage"), c.message);

        ASSERT_TRUE(s.click("alert/alertCancel"));
        EXPECT_FALSE(s.app().confirming().has_value());
        EXPECT_EQ(s.item("alert"), nullptr);
        // Lets pending work finish before the check. Without it, a run wrongly started despite
        // Cancel might simply not have ended yet, and the check would pass too early.
        s.world.settle();
        EXPECT_FALSE(applied(s, c.id));

        // The same switch must ask again: a cancelled question leaves no answer behind, and the
        // click on alertApply needs the alert to be back.
        ASSERT_TRUE(s.click(card));
        ASSERT_TRUE(s.click("alert/alertApply"));
        // The question is cleared by the click itself, so it is checked at once, while the tweak
        // is applied later and has to be waited for.
        EXPECT_FALSE(s.app().confirming().has_value());
        EXPECT_TRUE(ShellScene::waitFor([&] { return applied(s, c.id); })) << c.id;
    }
    // Switching an applied risky tweak off asks nothing.
    ASSERT_TRUE(s.click("card-risky/switch"));
    EXPECT_FALSE(s.app().confirming().has_value());
    EXPECT_TRUE(ShellScene::waitFor([&] { return !applied(s, "risky"); }));
}

TEST(ShellWindow, TheTimersToastLeavesAndANewOneDuringTheLeaveShows)
{
    ShellScene s(kCatalog);
    // A banner counts as gone when it does not exist, is hidden or is fully transparent, so the
    // test does not depend on which of these ends the leave.
    const auto gone = [&] {
        QQuickItem *banner = s.item("toastBanner", false);
        return !banner || !banner->isVisible() || banner->opacity() == 0;
    };
    s.app().setToast(Toast::plain("Done."));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("toastBanner") != nullptr; }));
    // The plain toast's 4 s, then the banner's leave of 0.35 s.
    ASSERT_TRUE(ShellScene::waitFor([&] { return !s.app().toast().has_value(); }));
    EXPECT_TRUE(QTest::qWaitFor(gone, 3000));
    // One look could catch a moment between two states, so the banner must still be gone a little
    // later.
    QTest::qWait(200);
    EXPECT_TRUE(gone()) << "the banner stays away";

    // A toast that arrives while the banner slides away shows, whole.
    s.app().setToast(Toast::plain("First."));
    ASSERT_TRUE(ShellScene::waitFor([&] { return !s.app().toast().has_value(); }));
    // Lands inside the 0.35 s leave, so the second toast arrives while the banner is still moving.
    // The 600 ms after it bring the total to about 700 ms, well past the end of the leave: if the
    // old leave had run on, the banner would be hidden by then.
    QTest::qWait(100);
    s.app().setToast(Toast::plain("Second."));
    QTest::qWait(600);
    QQuickItem *banner = s.item("toastBanner");
    ASSERT_NE(banner, nullptr);
    // Full opacity and y 0 are the banner's place at rest. A leave that was stopped halfway but
    // not turned back would show in one of the two.
    EXPECT_EQ(banner->opacity(), 1);
    EXPECT_EQ(banner->y(), 0);
    EXPECT_EQ(text(s, "toastText"), "Second.");
}

TEST(ShellWindow, ToastClosesAtOnceAndMascotOpensTheAskPlace)
{
    ShellScene s(kCatalog);
    s.app().setToast(Toast::error("Could not apply."));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("toastText") != nullptr; }));
    EXPECT_EQ(text(s, "toastText"), "Could not apply.");
    ASSERT_TRUE(s.click("toastClose"));
    EXPECT_FALSE(s.app().toast().has_value());
    EXPECT_EQ(s.item("toast"), nullptr);

    // Measured while the panel is closed, as the base for both checks below: the open panel takes
    // exactly 390 from the page area, and closing it must give all of that back. The mascot is
    // away for as long as the panel is open.
    const qreal wide = s.item("pageArea")->width();
    ASSERT_TRUE(s.click("mascotButton"));
    EXPECT_TRUE(s.app().zorOpen());
    EXPECT_TRUE(ShellScene::waitFor(
        [&] { return s.item("mascot") == nullptr && s.item("pageArea")->width() == wide - 390; }));
    s.app().setZorOpen(false);
    // The button shows as it starts fading in; the layout follows at its next polish.
    EXPECT_TRUE(ShellScene::waitFor(
        [&] { return s.item("mascot") != nullptr && s.item("pageArea")->width() == wide; }));
}

TEST(ShellWindow, PillsAndSearchFilterTheList)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.open("tweaks", "All"));
    const auto rows = [&] { return s.item("tweakList")->property("count").toInt(); };
    EXPECT_EQ(rows(), 6);

    // Two clicks on a risk pill leave its filter on, so the pill selects and does not toggle. One
    // row remains, since risky is the only tweak of high risk.
    ASSERT_TRUE(s.click("pillHigh"));
    ASSERT_TRUE(s.click("pillHigh"));
    EXPECT_EQ(s.app().riskFilterText(), "high");
    EXPECT_TRUE(ShellScene::waitFor([&] { return rows() == 1; }));
    ASSERT_TRUE(s.click("pillAll"));
    EXPECT_EQ(s.app().riskFilterText(), "");
    ASSERT_TRUE(s.click("pillRecommended"));
    EXPECT_TRUE(s.app().onlyRecommended());
    EXPECT_TRUE(ShellScene::waitFor([&] { return rows() == 1; }));
    // Unlike the risk pills, this one toggles, and it has to be off before the search. The tweak
    // that the search looks for is not recommended, so with the filter still on no row would be
    // left.
    ASSERT_TRUE(s.click("pillRecommended"));

    ASSERT_TRUE(s.click("search"));
    // Typed with leading spaces and in capitals on purpose. The app keeps the text exactly as
    // typed, yet the list still finds "No Bonjour", so spaces and case are dealt with in the
    // matching and not in the stored text.
    type(s, "  BONJOUR");
    EXPECT_EQ(s.app().search(), "  BONJOUR");
    EXPECT_TRUE(ShellScene::waitFor([&] { return rows() == 1; }));
    // Makes the text "  BONJOURx", which matches nothing, so the list gives way to its empty
    // notice.
    type(s, "x");
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("empty") != nullptr; }));
}

TEST(ShellWindow, DriftBannerAppliesAgainAndUnfitCardsAreDisabled)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.open("tweaks", "All"));
    EXPECT_EQ(s.item("drift"), nullptr);
    s.world.run({"dock"}, true);
    // Writes the preference with the Mac's own tool, past the store. The store still has dock down
    // as applied while the system says otherwise, and that difference is what the banner reports.
    ASSERT_EQ(s.world.mac.tool("defaults", {"write", "com.apple.dock", "autohide", "-bool", "false"}).status, 0);
    // The change was made from outside, so the app has to read the system again before it can
    // notice.
    s.app().refresh();
    s.world.settle();
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("drift") != nullptr; }));
    EXPECT_EQ(text(s, "drift/driftLine"), "1 tweak was changed back");
    EXPECT_EQ(text(s, "drift/driftNames"), "Hide the Dock");
    ASSERT_TRUE(s.click("drift/applyAgain"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("drift") == nullptr; }));
    EXPECT_TRUE(applied(s, "dock"));

    QQuickItem *desk = s.item("card-desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_DOUBLE_EQ(desk->opacity(), 0.6);
    EXPECT_TRUE(s.item("card-desk/switch")->property("disabled").toBool());
    EXPECT_TRUE(s.item("card-desk/unfit") != nullptr);
    // The click does land on the disabled switch, but it must start nothing. After settling, no
    // tweak may be busy and desk must still be unapplied.
    ASSERT_TRUE(s.click("card-desk/switch"));
    s.world.settle();
    EXPECT_TRUE(s.app().busy().isEmpty());
    EXPECT_FALSE(applied(s, "desk"));
}

TEST(ShellWindow, HistoryShowsEveryChangeOrSaysNothingChanged)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.open("history"));
    EXPECT_NE(s.item("emptyHistory"), nullptr);
    EXPECT_EQ(s.item("historyList"), nullptr);

    // The order of these runs sets the entries' numbers. The newest change comes first, so dock,
    // run second, is entry-0 and the failed tweak is entry-1. Waiting for entry-1 therefore means
    // that both are listed.
    s.world.run({"broken"}, true);
    s.world.run({"dock"}, true);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("entry-1") != nullptr; }));
    EXPECT_EQ(s.item("emptyHistory"), nullptr);
    EXPECT_EQ(text(s, "entry-0/title"), "Hide the Dock");
    EXPECT_EQ(text(s, "entry-0/kind/label"), "APPLIED");
    EXPECT_EQ(s.item("entry-0/kind")->property("kind").toInt(), TagKind::Filled);
    EXPECT_EQ(text(s, "entry-0/line/target"), "com.apple.dock \u203A autohide");
    // Values appear in the form the preference is stored in, not as the catalog writes them: the
    // catalog's true shows as 1, and the false it replaced as 0.
    EXPECT_EQ(text(s, "entry-0/line/before"), "0");
    EXPECT_EQ(text(s, "entry-0/line/after"), "1");
    EXPECT_EQ(s.item("entry-0/line/after")->property("color").value<QColor>(), Theme::role(Palette::accent));
    EXPECT_EQ(s.item("entry-0/error"), nullptr);
    EXPECT_EQ(text(s, "entry-1/kind/label"), "APPLIED \u00B7 FAILED");
    // A failed change is told apart by its tag's shape as well as by its words: outlined here,
    // where the successful entry's tag is filled.
    EXPECT_EQ(s.item("entry-1/kind")->property("kind").toInt(), TagKind::Outline);
    EXPECT_FALSE(text(s, "entry-1/error").isEmpty());
}

// One combination of what the scene is asked for (splash), what the user's settings hold (setting,
// null when nothing is stored) and what must appear (shown). For example, SettingOff asks for a
// splash but has "false" stored, so none is drawn; Window has nothing stored and gets one, so the
// setting counts as on by default.
struct SplashCase
{
    const char *name;
    bool splash;
    const char *setting; // "showSplash", when stored
    bool shown;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in
// messages, where it would otherwise print the raw bytes of the struct. It has to stay in the same
// namespace as SplashCase.
void PrintTo(const SplashCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShellSplash : public ::testing::TestWithParam<SplashCase>
{
};

TEST_P(ShellSplash, CoversTheWindowOnlyWhenAskedAndAllowed)
{
    const SplashCase c = GetParam();
    // The settings are stored in this callback because the splash is judged as soon as the scene
    // exists, and writing them afterwards would be too late. A failed ASSERT in here leaves only
    // the lambda, not the test.
    ShellScene s(kCatalog, c.splash, [&](SimMac &mac) {
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "off"}).status, 0);
        if (c.setting) {
            ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "showSplash", "-bool", c.setting}).status, 0);
        }
    });
    EXPECT_EQ(s.item("splash") != nullptr, c.shown);
    if (QQuickItem *splash = s.item("splash"))
        EXPECT_NE(splash->property("item").value<QQuickItem *>(), nullptr);
    // With motion off: 0.6 s, then a 0.45 s fade.
    QTest::qWait(400);
    // At 400 ms the 0.6 s hold is not over yet, so the picture must be the same as at the start.
    EXPECT_EQ(s.item("splash") != nullptr, c.shown);
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("splash") == nullptr; }));
    // The wait runs its course whether or not the splash is drawn.
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.scene().root()->property("showSplash").toBool() != c.splash; }));
}

// The empty prefix keeps the test names short, and the lambda ends each with the case's name
// instead of an index. Those names must therefore be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(, ShellSplash,
                         ::testing::Values(SplashCase{"Window", true, nullptr, true},
                                           SplashCase{"Snapshot", false, nullptr, false},
                                           SplashCase{"SettingOff", true, "false", false}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// Every item shown in the window, popups included.
void shownItems(QQuickItem *from, QList<QQuickItem *> &into)
{
    // Walks depth first. A hidden child is skipped together with everything below it, and the
    // starting item itself is not added. Popups are found when the walk starts at the window's
    // content item.
    for (QQuickItem *child : from->childItems()) {
        if (!child->isVisible())
            continue;
        into << child;
        shownItems(child, into);
    }
}

} // namespace

// The save panel of a fresh simulated Mac opens in its Documents folder, lists
// that folder, and its button saves.
TEST(ShellWindow, TheProfileSavePanelSavesIntoDocuments)
{
    ShellScene s(kCatalog);
    const QString documents = s.world.mac.home() + "/Documents";
    ASSERT_TRUE(QDir(documents).exists()) << "a Mac's home has its standard folders";
    // Put there before the panel opens, so that the panel's list has a known file to show and the
    // test can tell which folder it lists.
    QFile other(documents + "/Notes.json");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    QObject *save = s.scene().root()->findChild<QObject *>("profileSave");
    ASSERT_NE(save, nullptr);
    s.app().exportProfile();
    ASSERT_TRUE(ShellScene::waitFor([&] { return save->property("visible").toBool(); }));
    EXPECT_EQ(save->property("selectedFile").toUrl().toLocalFile(), documents + "/Zorvek profile.json");
    QTest::qWait(300);

    // Collected once, so the panel must have built its parts by now: items made later would not be
    // in this list.
    QList<QQuickItem *> items;
    shownItems(s.scene().window().contentItem(), items);
    QQuickItem *button = nullptr, *list = nullptr, *field = nullptr;
    QStringList labels;
    // The class is matched by name because QQuickAbstractButton is not in Qt's public headers. The
    // texts of the buttons seen are kept for the failure messages, which then show which panel
    // came up.
    for (QQuickItem *i : items) {
        if (i->inherits("QQuickAbstractButton") && !i->property("text").toString().isEmpty())
            labels << i->property("text").toString();
        if (i->inherits("QQuickAbstractButton") && i->property("text").toString() == "Save")
            button = i;
        if (i->objectName() == "fileDialogListView")
            list = i;
        if (i->objectName() == "fileNameTextField")
            field = i;
    }
    EXPECT_FALSE(labels.contains("Open")) << labels.join(", ").toStdString();
    ASSERT_NE(button, nullptr) << labels.join(", ").toStdString();
    // The list is the folder the panel names: Notes.json is there.
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ShellScene::waitFor([&] {
        // Gathered anew at each poll, because the list fills after the panel opens and rows from
        // an earlier look may be gone.
        QList<QQuickItem *> rows;
        shownItems(list, rows);
        for (QQuickItem *r : rows)
            if (r->property("text").toString().contains("Notes.json"))
                return true;
        return false;
    }));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "Zorvek profile.json");

    QTest::mouseClick(&s.scene().window(), Qt::LeftButton, Qt::NoModifier,
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    // The count is 0 because no tweak was applied in this test; the file is written all the same.
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.world.toastText() == "Profile saved with 0 tweaks."; }))
        << s.world.toastText().toStdString();
    EXPECT_TRUE(QFile::exists(documents + "/Zorvek profile.json"));
}

TEST(ShellWindow, HoverFillsOnlyEntriesThatAreNotSelected)
{
    ShellScene s(kCatalog);
    const auto fill = [&](const char *entry) {
        return s.item(QString::fromLatin1(entry) + "/hoverFill", false)->opacity();
    };
    for (const char *entry : {"nav-health", "nav-monitor"}) {
        QQuickItem *i = s.item(entry);
        QTest::mouseMove(&s.scene().window(), i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
        // Longer than the 0.15 s fade, so a fill that wrongly started on the selected entry would
        // be visible by the time it is checked. Health comes first so that its fill also has to
        // fade out again once the mouse moves on.
        QTest::qWait(250);
    }
    // Under load the fades may take longer than their 0.15 s.
    EXPECT_TRUE(ShellScene::waitFor([&] { return fill("nav-health") == 0; }));
    EXPECT_DOUBLE_EQ(fill("nav-monitor"), 0) << "the selected entry";
    QQuickItem *health = s.item("nav-health");
    QTest::mouseMove(&s.scene().window(), health->mapToScene(QPointF(health->width() / 2, 8)).toPoint());
    EXPECT_TRUE(ShellScene::waitFor([&] { return fill("nav-health") == 1; }));
}

TEST(ShellWindow, OnlyTheFirstFourteenRowsRise)
{
    // Needs a list with more than fifteen rows, which the six tweaks above cannot give, so no
    // catalog of its own is passed. Animations are switched on explicitly, since the rise is what
    // is tested.
    ShellScene s(QByteArray(), false, [](SimMac &mac) {
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "on"}).status, 0);
    });
    s.app().open("tweaks", "All");
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("row-0/rise") != nullptr; }));
    // Progress is 1 at rest, so a lower value means the row is still rising. This has to be read
    // soon after the row appears.
    EXPECT_LT(s.item("row-0/rise")->property("progress").toReal(), 1);
    QQuickItem *list = s.item("tweakList");
    // Jumps down while the entrance is still going on. Row 15 is then built during it and must be
    // at rest from the start, as it lies beyond the first fourteen.
    list->setProperty("contentY", 1800);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("row-15/rise") != nullptr; }));
    EXPECT_EQ(s.item("row-15/rise")->property("progress").toReal(), 1);
    // Rows built again after the entrance, scrolled back into view, stay at rest.
    QTest::qWait(900);
    list->setProperty("contentY", 0);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("row-0/rise") != nullptr; }));
    EXPECT_EQ(s.item("row-0/rise")->property("progress").toReal(), 1);
}

// What the issue's user does, with the shipped catalog on the default simulated Mac.
TEST(ShellWindow, ApplyWithTheMouseSeeItInTheHistoryThenUndo)
{
    ShellScene s;
    const auto autohide = [&] { return s.world.mac.defaultsRead("com.apple.dock", "autohide"); };
    const QString before = autohide();
    // The tweak must not be in force already. Otherwise applying it would change nothing, and
    // neither the apply nor the undo below would prove anything.
    ASSERT_NE(before, "1");

    ASSERT_TRUE(s.click("nav-tweaks-Interface"));
    ASSERT_TRUE(s.click("card-dock-autohide/switch"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return text(s, "toastText") == "Hide the Dock automatically applied."; }))
        << text(s, "toastText").toStdString();
    EXPECT_TRUE(ShellScene::waitFor([&] { return autohide() == "1"; }));

    ASSERT_TRUE(s.click("nav-history"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return text(s, "entry-0/title") == "Hide the Dock automatically"; }));
    EXPECT_EQ(text(s, "entry-0/kind/label"), "APPLIED");

    ASSERT_TRUE(s.click("nav-tweaks-Interface"));
    // The page was built anew, so its switch must show the applied state before it is clicked;
    // only then does the click mean undo.
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("card-dock-autohide/switch")->property("isOn").toBool(); }));
    ASSERT_TRUE(s.click("card-dock-autohide/switch"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return text(s, "toastText") == "Hide the Dock automatically undone."; }));
    // Compared with the value read at the start, whatever it was, so undo must bring back the old
    // state and not just some value that means off.
    EXPECT_TRUE(ShellScene::waitFor([&] { return autohide() == before; }));

    ASSERT_TRUE(s.click("nav-history"));
    // Undoing adds an entry at the top and leaves the old one unchanged, so the two read REVERTED,
    // then APPLIED.
    EXPECT_TRUE(ShellScene::waitFor([&] { return text(s, "entry-0/kind/label") == "REVERTED"; }));
    // The list may make the second card a frame after the first.
    EXPECT_TRUE(ShellScene::waitFor([&] { return text(s, "entry-1/kind/label") == "APPLIED"; }))
        << text(s, "entry-1/kind/label").toStdString();
}

TEST(ShellWindow, ACatalogThatDoesNotLoadShowsItsErrorAndNothingToDo)
{
    // Ends in the middle of an entry, so it cannot be parsed.
    ShellScene s("[{id: 'x', name:");
    ASSERT_FALSE(s.app().loadErrorText().isEmpty());
    ASSERT_TRUE(s.open("tweaks", "All"));
    EXPECT_EQ(text(s, "loadError/errorText"), "The tweak catalog could not be loaded: " + s.app().loadErrorText());
    EXPECT_NE(s.item("empty"), nullptr);
    // Without tweaks there is nothing to restore or apply, so both batch buttons are off, while
    // refresh stays usable.
    EXPECT_FALSE(s.item("restoreAll")->isEnabled());
    EXPECT_FALSE(s.item("applyRecommended")->isEnabled());
    EXPECT_TRUE(s.item("refresh")->isEnabled());
    EXPECT_EQ(text(s, "appliedLine"), "0 of 0 tweaks applied");
    EXPECT_EQ(text(s, "nav-tweaks-All/count"), "0");
}

TEST(ShellWindow, AToastShowsAtMostThreeLines)
{
    ShellScene s(kCatalog);
    s.app().setToast(Toast::plain("one\ntwo\nthree\nfour\nfive"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("toastText") != nullptr; }));
    // The line count shows the limit, and the truncated flag shows that the text is marked as cut
    // and did not just happen to fit.
    EXPECT_EQ(s.item("toastText")->property("lineCount").toInt(), 3);
    EXPECT_TRUE(s.item("toastText")->property("truncated").toBool());
}

TEST(ShellWindow, BatchButtonsApplyTheRecommendedAndRestoreAll)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.open("tweaks", "All"));
    EXPECT_FALSE(s.item("restoreAll")->isEnabled());
    ASSERT_TRUE(s.click("applyRecommended"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return applied(s, "dock"); }));
    // A batch of one names its tweak, as dock is the only recommended one. The undo of two tweaks
    // further down gives a count instead.
    EXPECT_EQ(s.world.toastText(), "Hide the Dock applied.");
    EXPECT_TRUE(ShellScene::waitFor([&] { return !s.item("applyRecommended")->isEnabled(); }))
        << "nothing recommended is left to apply";

    // Adds a tweak that is not recommended, so that restoring has to cover more than the batch
    // before it applied.
    s.world.run({"keys"}, true);
    ASSERT_TRUE(s.click("restoreAll"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return !applied(s, "dock") && !applied(s, "keys"); }));
    EXPECT_EQ(s.world.toastText(), "2 tweaks undone.");
}

namespace {

// Items with different parents have no common coordinates, so their rectangles are compared in the
// scene's.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

TEST(ShellWindow, AtEitherSizeTheSelectedEntryShowsAndTheToastKeepsClearOfTheMascot)
{
    ShellScene s(kCatalog);
    for (const QSize size : {QSize(1440, 900), QSize(1200, 780)}) {
        s.scene().window().resize(size);
        // The layout follows a resize later, and the sidebar reaching the window's height is the
        // sign that it has.
        ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("sidebar")->height() == size.height(); }));
        for (const QString page : {"history", "settings", "startup", "monitor"}) {
            s.app().open(page, {});
            QQuickItem *list = s.item("navList");
            QQuickItem *entry = s.item("nav-" + page);
            ASSERT_NE(entry, nullptr);
            // Whole, and above the list's fade.
            EXPECT_TRUE(ShellScene::waitFor([&] {
                // In the list's own coordinates 0 is its visible top, whatever the scroll
                // position. The last 6 percent are the fade: in a list 500 high, the entry must
                // end at 470 or above.
                const QRectF at = entry->mapRectToItem(list, QRectF(0, 0, entry->width(), entry->height()));
                return at.top() >= 0 && at.bottom() <= list->height() * 0.94;
            })) << size.height() << " " << page.toStdString();
        }

        ASSERT_TRUE(s.open("tweaks", "All"));
        s.app().setToast(Toast::plain(QString("A long toast that says a great deal about what just happened. ").repeated(4)));
        ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("toastBanner") != nullptr; }));
        QTest::qWait(600); // the page's entrance
        const QRectF mascot = sceneRect(s.item("mascot"));
        const QRectF toast = sceneRect(s.item("toastBanner"));
        // Over the page's bottom, beside the button raised and grown on hover.
        EXPECT_NEAR(toast.bottom() + 24, size.height(), 0.5) << size.height();
        // The mascot's rectangle is widened by 4 on either side and raised by 8 at the top, the
        // room it takes when hovered, so the toast must stay clear of that too.
        EXPECT_FALSE(toast.intersects(mascot.adjusted(-4, -8, 4, 0))) << size.height();
        s.app().setToast(std::nullopt);
    }
}

TEST(ShellWindow, DuringABatchTheHeaderButtonsKeepTheirPlaceAndTheSpinnerShows)
{
    // Each command sleeps for a second, which keeps the batch running long enough to look at the
    // header. The check command fails, so neither tweak counts as applied and both remain to be
    // done.
    ShellScene s(R"([
      {id: 'slow', name: 'Slow one', description: 'd', category: 'Gaming', recommended: true,
       actions: [{type: 'shell', apply: 'sleep 1', check: 'false'}]},
      {id: 'slow2', name: 'Slow two', description: 'd', category: 'Gaming', recommended: true,
       actions: [{type: 'shell', apply: 'sleep 1', check: 'false'}]},
    ])");
    ASSERT_TRUE(s.open("tweaks", "All"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("applyRecommended")->isEnabled(); }));
    QTest::qWait(600); // the page's entrance
    const QStringList buttons = {"refresh", "restoreAll", "applyRecommended"};
    QList<QRectF> before;
    for (const QString &b : buttons)
        before << sceneRect(s.item(b));
    ASSERT_TRUE(s.click("applyRecommended"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.app().bulkBusy() && s.item("bulkSpinner") != nullptr; }));
    // Compared exactly, which works only because the positions were taken after the page's
    // entrance had ended.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(sceneRect(s.item(buttons[i])), before[i]) << buttons[i].toStdString();
    EXPECT_DOUBLE_EQ(s.item("applyRecommended")->opacity(), 1.0);
    // Lets the batch finish before the scene is torn down.
    EXPECT_TRUE(ShellScene::waitFor([&] { return !s.app().bulkBusy(); }));
}

TEST(ShellWindow, TheKeyboardAloneReachesAndUsesTheControls)
{
    ShellScene s(kCatalog);
    ASSERT_TRUE(s.open("tweaks", "All"));
    QQuickWindow &window = s.scene().window();
    window.requestActivate();
    QQuickItem *target = s.item("card-dock/switch");
    ASSERT_NE(target, nullptr);
    const auto focused = [&] { return window.activeFocusItem(); };
    QStringList passed;
    // The limit of 80 ends the loop when the switch cannot be reached by Tab. The names passed on
    // the way then appear in the failure message and show where the focus went instead.
    for (int i = 0; i < 80 && focused() != target; ++i) {
        QTest::keyClick(&window, Qt::Key_Tab);
        if (focused())
            passed << focused()->objectName();
    }
    ASSERT_EQ(focused(), target) << passed.join(' ').toStdString();
    // Sidebar entries and the page's buttons came on the way, each with its ring.
    EXPECT_TRUE(passed.contains("nav-history"));
    EXPECT_TRUE(passed.contains("applyRecommended"));
    QQuickItem *ring = nullptr;
    // The ring is known by its traits, a rectangle with a property called shown, and not by an
    // object name.
    for (QQuickItem *child : target->childItems())
        if (child->inherits("QQuickRectangle") && child->property("shown").isValid())
            ring = child;
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());

    // Space acts like a click. The tweak dock carries no risk or caution, so it is applied without
    // a question.
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(ShellScene::waitFor([&] { return applied(s, "dock"); }));

    s.app().setZorOpen(true);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(s.app().zorOpen());
}

namespace {

// Gives the same rectangle as sceneRect above, for the sidebar and page width tests that follow.
QRectF sceneBox(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

class SidebarOnEveryMac : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SidebarOnEveryMac, TheListEndsAboveTheFooter)
{
    ShellScene s(QByteArray(), false, {}, {}, QString::fromLatin1(GetParam()));
    for (const int height : {780, 900, 1000}) {
        s.scene().window().resize(1440, height);
        ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("sidebar")->height() == height; }));
        QQuickItem *list = s.item("navList");
        QTest::qWait(50); // the list's own reveal after its size changed
        // Scrolled to its end, the last entry stands whole above the fade.
        list->setProperty("contentY", qMax(0.0, list->property("contentHeight").toReal() - list->height()));
        QTest::qWait(50);
        const QRectF area = sceneBox(list);
        const QRectF footer = sceneBox(s.item("sidebarFooter"));
        const QRectF last = sceneBox(s.item("nav-settings"));
        // At least 8 must remain between the list and the footer.
        EXPECT_LE(area.bottom() + 8, footer.top()) << height;
        // The same 6 percent fade as elsewhere: in a list 600 high, the last entry must end 36 or
        // more above the list's lower edge.
        EXPECT_LE(last.bottom(), area.bottom() - area.height() * 0.06) << height;
        EXPECT_GE(last.top(), area.top()) << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, SidebarOnEveryMac, ::testing::Values("laptop", "intel-desktop", "intel-laptop"));

TEST(ShellWindow, TheSidebarShowsFromTheTopUnlessTheEntryNeedsScrolling)
{
    ShellScene s(kCatalog);
    QQuickItem *list = s.item("navList");
    const auto contentY = [&] { return list->property("contentY").toReal(); };
    const auto whole = [&](const QString &page) {
        QQuickItem *entry = s.item("nav-" + page);
        const QRectF at = entry->mapRectToItem(list, QRectF(0, 0, entry->width(), entry->height()));
        return at.top() >= 0 && at.bottom() <= list->height() * 0.94;
    };
    // A precondition: if the entries all fitted, the list could not scroll and the checks on
    // contentY would say nothing.
    ASSERT_GT(list->property("contentHeight").toReal(), list->height()) << "the list scrolls at this size";
    QTest::qWait(50); // the list's own reveal after its first layout

    // Opened from elsewhere (a finding, the menu bar): the entry comes into view,
    // and a page whose entry fits from the top shows the list from the top.
    s.app().open("settings", {});
    EXPECT_TRUE(ShellScene::waitFor([&] { return contentY() > 0 && whole("settings"); }));
    s.app().open("boost", {});
    // Going back all the way to 0 is the point. Scrolling just far enough to show the entry could
    // stop short of the top.
    EXPECT_TRUE(ShellScene::waitFor([&] { return contentY() == 0; })) << contentY();

    // A click on an entry in view leaves the list where the user put it.
    list->setProperty("contentY", 30);
    ASSERT_TRUE(s.click("nav-tweaks-Input"));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-tweaks-Input") != nullptr; }));
    // Gives a late scroll the time to happen, so that the unchanged 30 means something.
    QTest::qWait(50);
    EXPECT_EQ(contentY(), 30);

    // The footer's gear opens Settings, out of view: its entry scrolls in.
    list->setProperty("contentY", 0);
    ASSERT_TRUE(s.click("settingsButton"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return whole("settings"); }));
}

TEST(ShellWindow, AClickOnAnEntryInTheFadedEndLeavesTheListWhereItIs)
{
    ShellScene s(kCatalog);
    QQuickItem *list = s.item("navList");
    ASSERT_GT(list->property("contentHeight").toReal(), list->height()) << "the list scrolls at this size";
    QTest::qWait(50); // the list's own reveal after its first layout
    list->setProperty("contentY", 0);
    QTest::qWait(50);

    // The lowest entry that shows at all, in the list's faded end.
    QQuickItem *lowest = nullptr;
    for (QQuickItem *item : list->findChildren<QQuickItem *>()) {
        if (!item->objectName().startsWith(QLatin1String("nav-")))
            continue;
        const qreal top = item->mapToItem(list, QPointF(0, 0)).y();
        // An entry qualifies only if it starts more than 8 above the list's lower end. The click
        // goes 6 below the entry's top, so it still falls inside the list. Among those that
        // qualify, the one with the greatest top wins.
        if (top < list->height() - 8 && (!lowest || top > lowest->mapToItem(list, QPointF(0, 0)).y()))
            lowest = item;
    }
    ASSERT_NE(lowest, nullptr);
    ASSERT_GT(lowest->mapToItem(list, QPointF(0, lowest->height())).y(), list->height() * 0.94) << "in the fade";
    // Drops the four characters of "nav-", so nav-crashes gives crashes and the page to wait for
    // is page-crashes.
    const QString page = lowest->objectName().mid(4);
    // Fixed in scene coordinates before the click, because the same point is tested again
    // afterwards: had the list moved, another entry would lie under it.
    const QPoint at = lowest->mapToScene(QPointF(lowest->width() / 2, 6)).toPoint();

    QTest::mouseClick(&s.scene().window(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-" + page) != nullptr; })) << page.toStdString();
    QTest::qWait(100);
    EXPECT_EQ(list->property("contentY").toReal(), 0);
    // The next click at the same place is on the same entry.
    QQuickItem *under = nullptr;
    for (QQuickItem *item : list->findChildren<QQuickItem *>())
        if (item->objectName().startsWith(QLatin1String("nav-")) && item->isVisible()
            && item->contains(item->mapFromScene(at)))
            under = item;
    EXPECT_EQ(under, lowest);
}

TEST(ShellWindow, TheRowsInTheListsFadeGrowFainterTowardsItsEdge)
{
    ShellScene s(kCatalog);
    QQuickItem *list = s.item("navList");
    ASSERT_GT(list->property("contentHeight").toReal(), list->height()) << "the list scrolls at this size";
    QTest::qWait(50); // the list's own reveal after its first layout
    list->setProperty("contentY", 0);

    QList<QQuickItem *> entries;
    for (QQuickItem *item : list->findChildren<QQuickItem *>())
        if (item->objectName().startsWith(QLatin1String("nav-")))
            entries << item;
    const auto top = [&](QQuickItem *entry) { return entry->mapToItem(list, QPointF(0, 0)).y(); };
    // findChildren follows the object tree, not the screen, so the entries are sorted by their top
    // before neighbours are compared.
    std::sort(entries.begin(), entries.end(), [&](QQuickItem *a, QQuickItem *b) { return top(a) < top(b); });
    const qreal fadeTop = list->height() * 0.94;
    int fading = 0;
    // Starts at full opacity, so the first entry in the fade must already be below 1 and each
    // later one fainter than the one above it.
    qreal last = 1;
    for (QQuickItem *entry : std::as_const(entries)) {
        const qreal y = top(entry);
        // The entries are sorted, so all that follow lie out of view as well.
        if (y >= list->height())
            break;
        if (y + entry->height() <= fadeTop) {
            EXPECT_EQ(entry->opacity(), 1) << entry->objectName().toStdString();
        } else {
            ++fading;
            EXPECT_GT(entry->opacity(), 0) << entry->objectName().toStdString();
            EXPECT_LT(entry->opacity(), last) << entry->objectName().toStdString();
            last = entry->opacity();
        }
    }
    // Without at least one entry in the fade, the loop would pass having compared nothing there.
    EXPECT_GE(fading, 1);

    // Scrolled to its end, the last entry is clear of the fade.
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
    EXPECT_EQ(s.item("nav-settings")->opacity(), 1);
}

namespace {

// The items drawn across the scene's vertical line at `edge`, as "class name".
void crossing(QQuickItem *item, qreal edge, QStringList &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        // One pixel is allowed on either side. With the edge at 1050, an item counts only if it
        // starts before 1049 and ends after 1051, so one that merely touches the edge does not.
        const QRectF at = sceneBox(child);
        if (at.width() > 0 && at.left() < edge - 1 && at.right() > edge + 1)
            out << QStringLiteral("%1 %2").arg(QString::fromLatin1(child->metaObject()->className()), child->objectName());
        // Goes deeper even when the child itself stays inside the edge, since an item's children
        // may reach beyond it.
        crossing(child, edge, out);
    }
}

} // namespace

TEST(ShellWindow, BesideTheAskPanelEveryPageFitsItsNarrowerArea)
{
    // Animations are off so that no page is measured while something still slides across the edge.
    ShellScene s(QByteArray(), false, [](SimMac &mac) {
        ASSERT_EQ(mac.tool("defaults", {"write", "dev.zorvek.mac", "animations", "off"}).status, 0);
    });
    s.app().setZorOpen(true);
    QQuickItem *area = s.item("pageArea");
    const QList<std::pair<QString, QString>> pages = {
        {"tweaks", "All"}, {"tweaks", "Gaming"}, {"monitor", {}}, {"health", {}}, {"network", {}},
        {"crashes", {}}, {"boost", {}}, {"reports", {}}, {"windowsGames", {}}, {"cleaner", {}},
        {"uninstaller", {}}, {"startup", {}}, {"history", {}}, {"settings", {}}};
    // The default window and the smallest one.
    for (const QSize window : {QSize(1440, 900), QSize(1200, 780)}) {
        s.scene().window().resize(window);
        // The open panel's 390 and a further 237 come off the window's width, so the area is 813
        // wide in the default window and 573 in the smallest. The edge is taken anew after each
        // resize.
        ASSERT_TRUE(ShellScene::waitFor([&] { return area->width() == window.width() - 237 - 390; }));
        const qreal edge = sceneBox(area).right();
        for (const auto &[page, category] : pages) {
            ASSERT_TRUE(s.open(page, category)) << page.toStdString();
            QTest::qWait(300);
            QStringList cut;
            crossing(s.page(), edge, cut);
            EXPECT_TRUE(cut.isEmpty()) << window.width() << " " << page.toStdString() << ": "
                                       << cut.mid(0, 6).join(", ").toStdString();
            // Beside the panel on the default window, every page's title is whole.
            QQuickItem *title = s.page()->findChild<QQuickItem *>("title");
            // Only the default window demands a whole title; in the smaller one it may be cut. A
            // page without an item of that name is passed over.
            if (window.width() == 1440 && title)
                EXPECT_FALSE(title->property("truncated").toBool()) << page.toStdString();
        }
    }
}
