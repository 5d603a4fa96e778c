#include "support/SimMac.h"
#include "Tweaks/Catalog.h"
#include "Tweaks/CatalogError.h"
#include "Tweaks/TweakEngine.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Slots the tweak's actions could capture before it was applied.
bool sameWhereCaptured(const BackupStore::States &before, const BackupStore::States &after)
{
    if (before.size() != after.size())
        return false;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i] && before[i] != after[i])
            return false;
    return true;
}

} // namespace

TEST(ShippedCatalog, IsWellFormedData)
{
    qunsetenv("ZORVEK_CATALOG");
    const QList<TweakDefinition> defs = Catalog::load(Catalog::path());
    EXPECT_GE(defs.size(), 40);
    QSet<QString> ids, kinds, categories;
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
        EXPECT_FALSE(d.recommended.value_or(false) && d.riskLevel() != Risk::low)
            << d.id.toStdString() << " is recommended but not low risk";
        EXPECT_TRUE(!d.risk || riskFromText(*d.risk)) << d.id.toStdString();
        for (const QString &tag : d.requires_.value_or(QStringList()))
            EXPECT_TRUE(tags.contains(tag) || tag.startsWith("pmset:")) << d.id.toStdString() << ": " << tag.toStdString();
        for (const ActionDefinition &a : d.actions)
            kinds.insert(a.type);
    }
    EXPECT_EQ(kinds, (QSet<QString>{"defaults", "pmset", "sysctl", "shell", "restart"}));
    for (const char *c : {"Gaming", "Input", "Interface", "Power", "Network"})
        EXPECT_TRUE(categories.contains(c)) << c;
}

// One case per shipped tweak, each on a fresh simulated Mac.
class ShippedTweak : public ::testing::TestWithParam<QString>
{
public:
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
    SimMac mac;
    qunsetenv("ZORVEK_CATALOG");
    TweakEngine engine;
    const TweakPtr t = engine.find(GetParam());
    ASSERT_TRUE(t);
    const BackupStore::States before = TweakEngine::capture(*t);
    const bool wasApplied = engine.isApplied(*t);

    const auto applied = engine.apply({t});
    EXPECT_TRUE(applied.isEmpty()) << applied.value(t->id()).toStdString();
    EXPECT_TRUE(engine.isApplied(*t)) << "does not read as applied";
    EXPECT_EQ(engine.backups().states(t->id()), before);

    const auto reverted = engine.revert({t});
    EXPECT_TRUE(reverted.isEmpty()) << reverted.value(t->id()).toStdString();
    EXPECT_TRUE(engine.backups().entries().isEmpty());
    EXPECT_TRUE(sameWhereCaptured(before, TweakEngine::capture(*t))) << "was not restored";
    bool allCaptured = true;
    for (qsizetype i = 0; i < before.size(); ++i)
        allCaptured = allCaptured && (before[i] || !t->actions()[i]->hasState());
    if (allCaptured) {
        EXPECT_EQ(engine.isApplied(*t), wasApplied);
    }
    const QList<ChangeEntry> history = engine.history().entries();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].kind, "Reverted");
    EXPECT_EQ(history[1].kind, "Applied");
}

INSTANTIATE_TEST_SUITE_P(Catalog, ShippedTweak, ::testing::ValuesIn(ShippedTweak::ids()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             QString name = info.param;
                             name.replace(QLatin1Char('-'), QLatin1Char('_'));
                             return name.toStdString();
                         });
