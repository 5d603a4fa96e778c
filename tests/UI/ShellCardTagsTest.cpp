// The tweak card's tags and its faded, switch-disabled state, from real catalog items.
#include "StoreWorld.h"
#include "TweakCardLook.h"

#include <gtest/gtest.h>

namespace {

// The entries isolate one condition or a few: 'odd' has a risk word outside low, medium and high
// plus all the flags, 'kept' states persistent: true to show that it adds no tag, and 'admin' uses
// a pmset action, which brings the "Admin" tag.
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

TEST(ShellCardTags, EachTagUnderItsCondition)
{
    StoreWorld world(kCatalog);
    world.store();
    struct Case { const char *id; bool applied; bool byZorvek; QList<Tag> tags; };
    // This tag is also expected for 'odd', so the unknown risk 'extreme' is shown as low.
    const Tag low{"low risk", TagKind::Outline, Tint::accent};
    // The order of the tags counts, since they are compared by position.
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
        // The flags are set on a local copy, so the "Applied" and "Already set" rows need no
        // change on the simulated Mac. Both rows have applied true; byZorvek alone picks the
        // wording.
        TweakItem item = world.item(QString::fromLatin1(c.id));
        item.applied = c.applied;
        item.byZorvek = c.byZorvek;
        const QList<Tag> tags = TweakCardLook::tags(item);
        // A wrong size must end the test here, because the loop below indexes c.tags by the size
        // of the other list.
        ASSERT_EQ(tags.size(), c.tags.size()) << c.id;
        for (qsizetype i = 0; i < tags.size(); ++i)
            EXPECT_EQ(tags[i], c.tags[i]) << c.id << " tag " << i << ": " << tags[i].text.toStdString();
    }
}

// Walks one item through three states: fit and off, unfit and off, unfit but on. Only the second
// is faded, so a tweak that is already on keeps its normal look even if it does not fit.
TEST(ShellCardTags, OnlyAnUnfitTweakThatIsOffIsFaded)
{
    StoreWorld world(kCatalog);
    world.store();
    TweakItem item = world.item("plain");
    EXPECT_FALSE(TweakCardLook::unfitOff(item));
    item.unfit = QStringLiteral("Needs a desktop Mac.");
    EXPECT_TRUE(TweakCardLook::unfitOff(item));
    item.applied = true;
    EXPECT_FALSE(TweakCardLook::unfitOff(item));
}
