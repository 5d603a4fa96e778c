/*
 * Runs the shipped catalog against simulated Macs. One test checks the data itself, a second
 * applies and reverts each tweak alone, and a third does the same with one batch of the tweaks
 * that fit a machine. In the last two the SimMac is built before the engine, and the state is
 * captured before anything is applied, since that capture is what the backups and the reverted
 * machine are measured against.
 */
#include "support/QtPrinters.h"
#include "support/SimMac.h"
#include "Tweaks/Catalog.h"
#include "Tweaks/CatalogError.h"
#include "System/PowerSettings.h"
#include "Tweaks/TweakEngine.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Slots the tweak's actions could capture before it was applied.
bool sameWhereCaptured(const BackupStore::States &before, const BackupStore::States &after)
{
    if (before.size() != after.size())
        return false;
    // An empty slot in `before` accepts anything, as there is no known state to compare with. With
    // before {A, empty}, after {A, B} passes and {C, B} fails.
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i] && before[i] != after[i])
            return false;
    return true;
}

} // namespace

TEST(ShippedCatalog, IsWellFormedData)
{
    // Cleared before the path is asked for, so that a value set outside the test plays no part in
    // it.
    qunsetenv("ZORVEK_CATALOG");
    const QList<TweakDefinition> defs = Catalog::load(Catalog::path());
    EXPECT_GE(defs.size(), 40);
    QSet<QString> ids, kinds, categories;
    // The fixed tags a tweak may require. A "pmset:" tag passes with any name behind it. `fits` in
    // the batch test interprets the same words, so a new tag has to be added in both places.
    const QSet<QString> tags{"laptop", "desktop", "applesilicon", "intel", "hybrid"};
    for (const TweakDefinition &d : defs) {
        EXPECT_FALSE(ids.contains(d.id)) << "duplicate id " << d.id.toStdString();
        ids.insert(d.id);
        categories.insert(d.category);
        EXPECT_FALSE(d.actions.isEmpty()) << d.id.toStdString();
        EXPECT_TRUE(d.why && !d.why->isEmpty()) << d.id.toStdString();
        if (d.riskLevel() == Risk::high) {
            EXPECT_TRUE(d.confirm) << d.id.toStdString() << " is high risk without a confirmation";
            EXPECT_TRUE(d.caution) << d.id.toStdString();
        }
        // An unset `recommended` counts as false, so this binds just the tweaks that ask to be
        // recommended.
        EXPECT_FALSE(d.recommended.value_or(false) && d.riskLevel() != Risk::low)
            << d.id.toStdString() << " is recommended but not low risk";
        EXPECT_TRUE(!d.risk || riskFromText(*d.risk)) << d.id.toStdString();
        for (const QString &tag : d.requires_.value_or(QStringList()))
            EXPECT_TRUE(tags.contains(tag) || tag.startsWith("pmset:")) << d.id.toStdString() << ": " << tag.toStdString();
        for (const ActionDefinition &a : d.actions)
            kinds.insert(a.type);
    }
    // Compared as a whole set: a new action kind in the catalog fails here, and so does one that
    // no tweak uses any more. The categories below are looser, and an additional one passes.
    EXPECT_EQ(kinds, (QSet<QString>{"defaults", "pmset", "sysctl", "shell", "restart"}));
    for (const char *c : {"Gaming", "Input", "Interface", "Power", "Network"})
        EXPECT_TRUE(categories.contains(c)) << c;
}

// One case per shipped tweak and laptop, each on a fresh simulated Mac.
class ShippedTweak : public ::testing::TestWithParam<std::tuple<QString, QString>>
{
public:
    // GoogleTest calls this while it registers the cases, before a test body runs. A CatalogError
    // must not escape from here; it leaves the list empty, so no cases are made.
    static QStringList ids()
    {
        qunsetenv("ZORVEK_CATALOG");
        QStringList list;
        try {
            for (const TweakDefinition &d : Catalog::load(Catalog::path()))
                list << d.id;
        } catch (const CatalogError &) {
            // IsWellFormedData reports the broken catalog.
        }
        return list;
    }
};

TEST_P(ShippedTweak, AppliesAndRevertsOnAFreshMac)
{
    // The order follows the Combine call below: machine first, then tweak id.
    const auto &[machine, id] = GetParam();
    SimMac mac(machine);
    qunsetenv("ZORVEK_CATALOG");
    TweakEngine engine;
    const TweakPtr t = engine.find(id);
    ASSERT_TRUE(t);
    const BackupStore::States before = TweakEngine::capture(*t);
    // Remembered because a tweak may already read as applied on a fresh Mac; reverting must then
    // bring back that answer, not false.
    const bool wasApplied = engine.isApplied(*t);

    const auto applied = engine.apply({t});
    EXPECT_TRUE(applied.isEmpty()) << applied.value(t->id()).toStdString();
    EXPECT_TRUE(engine.isApplied(*t)) << "does not read as applied";
    // The backup has to hold the same slots as the capture taken before, empty ones included.
    EXPECT_EQ(engine.backups().states(t->id()), before);

    const auto reverted = engine.revert({t});
    EXPECT_TRUE(reverted.isEmpty()) << reverted.value(t->id()).toStdString();
    EXPECT_TRUE(engine.backups().entries().isEmpty());
    EXPECT_TRUE(sameWhereCaptured(before, TweakEngine::capture(*t))) << "was not restored";
    // Slots and actions share their index. An action that has state but gave no capture leaves the
    // earlier state unknown, so the final comparison is skipped; an action without state does not
    // count against it.
    bool allCaptured = true;
    for (qsizetype i = 0; i < before.size(); ++i)
        allCaptured = allCaptured && (before[i] || !t->actions()[i]->hasState());
    if (allCaptured) {
        EXPECT_EQ(engine.isApplied(*t), wasApplied);
    }
    const QList<ChangeEntry> history = engine.history().entries();
    // One apply and one revert, listed newest first.
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].kind, "Reverted");
    EXPECT_EQ(history[1].kind, "Applied");
}

INSTANTIATE_TEST_SUITE_P(Catalog, ShippedTweak,
                         ::testing::Combine(::testing::Values(QStringLiteral("laptop"), QStringLiteral("intel-laptop")),
                                            ::testing::ValuesIn(ShippedTweak::ids())),
                         [](const ::testing::TestParamInfo<std::tuple<QString, QString>> &info) {
                             // GoogleTest names allow letters, digits and underscores, so
                             // "intel-laptop" with "mouse-acceleration-off" becomes
                             // "intel_laptop_mouse_acceleration_off". Two ids that differ just in
                             // - and _ would end up with the same name, which GoogleTest refuses.
                             QString name = std::get<0>(info.param) + QLatin1Char('_') + std::get<1>(info.param);
                             name.replace(QLatin1Char('-'), QLatin1Char('_'));
                             return name.toStdString();
                         });

// The whole catalog as the program's "apply all that fit" would send it: one batch
// on an Intel Mac, one password prompt, each restart once, and back again.
class FittingTweaks : public ::testing::TestWithParam<QString>
{
};

TEST_P(FittingTweaks, ApplyAndRevertInOneBatch)
{
    SimMac mac(GetParam());
    qunsetenv("ZORVEK_CATALOG");
    TweakEngine engine;
    const QJsonObject machine = mac.state("machine");
    const QSet<QString> power = PowerSettings::names();
    // Decides one tag for this machine. The two-sided tags compare a flag with the tag's own side:
    // on a desktop the laptop flag is false, so "desktop" gives false == false and fits. A tag not
    // handled here counts as fitting.
    const auto fits = [&](const QString &tag) {
        if (tag.startsWith("pmset:"))
            return power.contains(tag.mid(6));
        if (tag == "laptop" || tag == "desktop")
            return machine.value("laptop").toBool() == (tag == "laptop");
        if (tag == "applesilicon" || tag == "intel")
            return machine.value("appleSilicon").toBool() == (tag == "applesilicon");
        return tag != "hybrid" || machine.value("efficiencyCores").toInt() > 0;
    };
    QList<TweakPtr> batch;
    QMap<QString, BackupStore::States> before;
    for (const TweakPtr &t : engine.tweaks()) {
        const QStringList tags = t->def().requires_.value_or(QStringList());
        // A tweak without tags fits everywhere, as all_of is true for an empty list.
        if (std::all_of(tags.cbegin(), tags.cend(), fits)) {
            batch << t;
            // Taken for the whole batch before anything is applied, so each capture shows the
            // untouched machine even if two tweaks share a setting.
            before.insert(t->id(), TweakEngine::capture(*t));
        }
    }
    ASSERT_GE(batch.size(), 40);
    const auto inBatch = [&](const QString &id) {
        return std::any_of(batch.cbegin(), batch.cend(), [&](const TweakPtr &t) { return t->id() == id; });
    };
    EXPECT_TRUE(inBatch("auto-power-off-off"));
    if (machine.value("laptop").toBool()) {
        for (const char *id : {"gpu-discrete", "battery-low-power", "battery-full-brightness"})
            EXPECT_TRUE(inBatch(id)) << id;
    }

    // Empties the log so that the killall runs counted below come from the apply alone.
    mac.clearLog();
    const auto applied = engine.apply(batch);
    EXPECT_TRUE(applied.isEmpty()) << applied.keys().join(", ").toStdString();
    // Checked after the whole batch, which also catches a later tweak undoing an earlier one.
    for (const TweakPtr &t : std::as_const(batch))
        EXPECT_TRUE(engine.isApplied(*t)) << t->id().toStdString();
    EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 1);
    EXPECT_EQ(mac.runsOf("killall"), (QList<QStringList>{{"Dock"}, {"Finder"}, {"SystemUIServer"}}));

    const auto reverted = engine.revert(batch);
    EXPECT_TRUE(reverted.isEmpty()) << reverted.keys().join(", ").toStdString();
    // The count keeps running: 1 after the apply and 2 now means one prompt for each batch.
    EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 2);
    for (const TweakPtr &t : std::as_const(batch))
        EXPECT_TRUE(sameWhereCaptured(before.value(t->id()), TweakEngine::capture(*t))) << t->id().toStdString();
    EXPECT_TRUE(engine.backups().entries().isEmpty());
    EXPECT_EQ(engine.history().entries().size(), 2 * batch.size());
}

INSTANTIATE_TEST_SUITE_P(Catalog, FittingTweaks, ::testing::Values(QStringLiteral("intel-desktop"), QStringLiteral("intel-laptop")),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             // Whatever is not "intel-desktop" is named IntelLaptop, so a third
                             // machine needs its own name here.
                             return info.param == QLatin1String("intel-desktop") ? std::string("IntelDesktop")
                                                                                  : std::string("IntelLaptop");
                         });
