// The Tweaks page's model and texts: the header and batch buttons, the cards' tags
// and faded, switch-disabled state from real catalog items, the rows that carry
// them, the drift banner's line, the list's identity and the run-on notes.
#include "DriftTexts.h"
#include "RunOnText.h"
#include "StoreWorld.h"
#include "TweakCardLook.h"
#include "TweakListModel.h"
#include "TweaksModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The order within Input matters: plain, odd, kept, so the row test finds "odd" at index 1, and
// another Input item would change the row count it expects. The risk word of "odd" is outside low,
// medium and high, and its tag falls back to low risk. "kept" sets persistent to true where
// "plain" leaves it out, and both must end up with the same single tag.
const QByteArray kCatalog = R"([
  {id: 'plain', name: 'Plain', description: 'd', category: 'Input',
   actions: [{type: 'defaults', domain: 'com.apple.a', key: 'k', value: true}]},
  {id: 'odd', name: 'Odd risk', description: 'd', category: 'Input', risk: 'extreme', recommended: true,
   reboot: true, logout: true, persistent: false,
   actions: [{type: 'defaults', domain: 'com.apple.b', key: 'k', value: true}]},
  {id: 'kept', name: 'Kept', description: 'd', category: 'Input', persistent: true,
   actions: [{type: 'defaults', domain: 'com.apple.c', key: 'k', value: true}]},
  {id: 'admin', name: 'Admin', description: 'd', category: 'Power', risk: 'medium',
   actions: [{type: 'pmset', setting: 'powernap', value: 0}]},
  {id: 'high', name: 'High', description: 'd', category: 'Power', risk: 'high',
   actions: [{type: 'defaults', domain: 'com.apple.d', key: 'k', value: true}]},
])";

using TweakCardLook::Tag;
using TweakCardLook::Tint;

} // namespace

// The batch buttons work on the whole store, not on the category shown: the page is switched to
// Power, yet the recommended item it applies belongs to Input.
TEST(TweaksPage, TheHeaderNamesItsCategoryAndTheBatchButtonsFollowTheStore)
{
    // Declared before the page so that it is destroyed after it: the world owns both the store the
    // page points at and the QGuiApplication.
    StoreWorld world(kCatalog);
    AppModel &app = world.store();
    TweaksModel page;
    EXPECT_FALSE(page.canApplyRecommended()) << "no store yet";
    page.setModel(&app);
    EXPECT_EQ(page.title(), "All tweaks");
    EXPECT_EQ(page.subtitle(), "Every tweak Zorvek can apply on this Mac");
    page.setCategory("Power");
    EXPECT_EQ(page.title(), "Power");
    EXPECT_EQ(page.subtitle(), "Clocks, sleep and power modes");

    // "odd" is the one recommended tweak, and nothing was applied by the program yet.
    EXPECT_TRUE(page.canApplyRecommended());
    EXPECT_FALSE(page.canRestoreAll());
    // Attached after setModel and setCategory, so the count covers just what happens from the
    // batch on.
    QSignalSpy batches(&page, &TweaksModel::batchesChanged);
    page.applyRecommended();
    // The batch is queued and its result published later, so without settling the checks could
    // read the state from before it.
    world.settle();
    EXPECT_TRUE(world.item("odd").byZorvek);
    EXPECT_FALSE(page.canApplyRecommended());
    EXPECT_TRUE(page.canRestoreAll());
    EXPECT_GT(batches.count(), 0);

    // Restoring leaves "odd" unapplied and therefore recommendable again, so both buttons return
    // to their starting state.
    page.restoreAll();
    world.settle();
    EXPECT_FALSE(world.item("odd").byZorvek);
    EXPECT_TRUE(page.canApplyRecommended());
    EXPECT_FALSE(page.canRestoreAll());
}

// Tags are compared by position, so their order is checked too: the risk comes first, then
// restart, log out and persistence, then the recommendation.
TEST(TweaksPage, EachTagUnderItsCondition)
{
    StoreWorld world(kCatalog);
    world.store();
    // applied and byZorvek overwrite those fields on a copy of the catalog item, so "plain" can
    // serve three states without a tweak being run.
    struct Case { const char *id; bool applied; bool byZorvek; QList<Tag> tags; };
    const Tag low{"low risk", TagKind::Outline, Tint::accent};
    const QList<Case> cases = {
        {"plain", false, false, {low}},
        {"odd", false, false,
         {low, {"Restart", TagKind::Plain, Tint::none}, {"Log out", TagKind::Plain, Tint::none},
          {"Resets on restart", TagKind::Outline, Tint::medium}, {"Recommended", TagKind::Plain, Tint::none}}},
        {"kept", false, false, {low}},
        {"admin", false, false, {{"medium risk", TagKind::Outline, Tint::medium}, {"Admin", TagKind::Plain, Tint::none}}},
        {"high", false, false, {{"high risk", TagKind::Outline, Tint::high}}},
        {"plain", true, true, {low, {"Applied", TagKind::Filled, Tint::accent}}},
        {"plain", true, false, {low, {"Already set", TagKind::Filled, Tint::accent}}},
    };
    for (const Case &c : cases) {
        TweakItem item = world.item(QString::fromLatin1(c.id));
        item.applied = c.applied;
        item.byZorvek = c.byZorvek;
        const QList<Tag> tags = TweakCardLook::tags(item);
        // A fatal check, because the loop below indexes both lists with the same i. It ends the
        // test, so the cases after a mismatch are not reached.
        ASSERT_EQ(tags.size(), c.tags.size()) << c.id;
        for (qsizetype i = 0; i < tags.size(); ++i)
            EXPECT_EQ(tags[i], c.tags[i]) << c.id << " tag " << i << ": " << tags[i].text.toStdString();
    }
}

// Filling in the reason text is enough to make the item unfit. Having been applied by the program
// does not lift that, which is why byZorvek is set last.
TEST(TweaksPage, AnUnfitTweakIsAlwaysFadedWithItsSwitchDisabled)
{
    StoreWorld world(kCatalog);
    world.store();
    TweakItem item = world.item("plain");
    EXPECT_FALSE(TweakCardLook::unfitOff(item));
    item.unfit = QStringLiteral("Needs a desktop Mac.");
    EXPECT_TRUE(TweakCardLook::unfitOff(item));
    item.byZorvek = true;
    EXPECT_TRUE(TweakCardLook::unfitOff(item));
}

TEST(TweaksPage, RowsCarryTheCardsTagsAndFadeAndTheFiltersIdentity)
{
    StoreWorld world(kCatalog);
    AppModel &app = world.store();
    TweakListModel rows;
    rows.setCategory("Input");
    rows.setModel(&app);
    ASSERT_EQ(rows.rowCount(), 3);
    const QModelIndex odd = rows.index(1);
    EXPECT_EQ(rows.data(odd, KeyedRows::KeyRole).toString(), "odd");
    const QVariantList tags = rows.data(odd, TweakListModel::TagsRole).toList();
    ASSERT_EQ(tags.size(), 5);
    // The rows hand out plain values: the kind as an integer and the tint by name, with Tint::none
    // turned into an empty string.
    EXPECT_EQ(tags[0].toMap(), (QVariantMap{{"text", "low risk"}, {"kind", int(TagKind::Outline)}, {"tint", "accent"}}));
    EXPECT_EQ(tags[1].toMap(), (QVariantMap{{"text", "Restart"}, {"kind", int(TagKind::Plain)}, {"tint", ""}}));
    EXPECT_EQ(tags[3].toMap(), (QVariantMap{{"text", "Resets on restart"}, {"kind", int(TagKind::Outline)}, {"tint", "medium"}}));
    EXPECT_FALSE(rows.data(odd, TweakListModel::UnfitOffRole).toBool());
    EXPECT_EQ(rows.roleNames().value(TweakListModel::TagsRole), "tags");
    EXPECT_EQ(rows.roleNames().value(TweakListModel::UnfitOffRole), "unfitOff");

    // The identity joins the risk filter, written "all" when there is none, with two flags, of
    // which onlyApplied is the first.
    EXPECT_EQ(rows.listIdentity(), "all-false-false");
    // Created after the filters' starting state is read, so it counts one signal for the risk and
    // one for the flag.
    QSignalSpy identity(&rows, &TweakListModel::listIdentityChanged);
    app.setRiskFilterText("high");
    app.setOnlyApplied(true);
    EXPECT_EQ(rows.listIdentity(), "high-true-false");
    EXPECT_EQ(identity.count(), 2);
    app.setSearch("no such tweak");
    EXPECT_EQ(identity.count(), 2) << "the search text is not part of it";
}

TEST(TweaksPage, DriftLineAndListIdentity)
{
    EXPECT_EQ(DriftTexts::lineOf(1), "1 tweak was changed back");
    EXPECT_EQ(DriftTexts::lineOf(2), "2 tweaks were changed back");
    // Calling the static function directly also covers the second flag, which stays false in the
    // row test.
    EXPECT_EQ(TweakListModel::listIdentityOf("", false, false), "all-false-false");
    EXPECT_EQ(TweakListModel::listIdentityOf("high", true, false), "high-true-false");
    EXPECT_EQ(TweakListModel::listIdentityOf("low", false, true), "low-false-true");
}

// The text has to be escaped before its newlines become break tags; the other way round the breaks
// would be escaped as well and show as text. The colour is expected in lower case, the way
// QColor::name writes it.
TEST(TweaksPage, RunOnTextIsEscaped)
{
    const QString html = RunOnText::compose("Why: ", QColor("#A6FF00"), "Faster <b>frames</b> & less lag\nreally");
    EXPECT_TRUE(html.startsWith("<span style=\"font-weight:600; color:#a6ff00\">Why: </span>")) << html.toStdString();
    EXPECT_TRUE(html.endsWith("Faster &lt;b&gt;frames&lt;/b&gt; &amp; less lag<br>really")) << html.toStdString();
}
