// The Cleaner page's texts, model and rows over a fresh simulated laptop, whose
// caches, logs, installers and shader cache the cases clean.
#include "CleanRows.h"
#include "CleanerModel.h"
#include "CleanerTexts.h"
#include "StoreWorld.h"

#include "System/ByteCount.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A QSet has no fixed order, so a selection is turned into a sorted list before it is compared.
// The expected lists in the cases must therefore be alphabetical too.
QStringList sorted(QSet<QString> ids)
{
    QStringList list(ids.begin(), ids.end());
    list.sort();
    return list;
}

// The result points into the model's own list and is null for an unknown id. The cases dereference
// it straight away; where figures must outlive a rescan, the category is copied instead.
const CleanCategory *category(const CleanerModel &cleaner, const QString &id)
{
    for (const CleanCategory &c : cleaner.categories())
        if (c.id == id)
            return &c;
    return nullptr;
}

// A false result means the scan did not end within the wait. The callers assert on it, so a case
// stops before it reads half-filled categories.
bool scanned(CleanerModel &cleaner)
{
    cleaner.scan();
    return StoreWorld::waitFor([&] { return !cleaner.scanning(); });
}

} // namespace

TEST(CleanerTexts, SentencesCountsAndReadings)
{
    // Sizes count in thousands, not in 1024s: 1234567 bytes read as "1.2 MB" and 1000 bytes as "1
    // KB". The skipped part of the sentence appears when something failed and drops out at zero.
    Cleaner::CleanResult r;
    r.moved = 9;
    r.bytes = 1234567;
    r.failed = 1;
    EXPECT_EQ(CleanerTexts::result(r), "1.2 MB moved to the Trash (9 items, 1 skipped because they were in use). "
                                       "Empty the Trash to free the space.");
    r = {1, 1000, 0, {}};
    EXPECT_EQ(CleanerTexts::result(r), "1 KB moved to the Trash (1 items). Empty the Trash to free the space.");
    EXPECT_EQ(CleanerTexts::cleanedToast(1000), "1 KB moved to the Trash.");

    struct Count { qsizetype n; const char *text; };
    for (const Count &c : {Count{0, "0 items"}, Count{1, "1 item"}, Count{2, "2 items"}})
        EXPECT_EQ(CleanerTexts::itemCount(c.n), c.text);

    // The whole is the sum of both counts: 2 moved and 1 failed give "2 of 3". With nothing failed
    // the text is "in Trash", even when nothing was moved; with nothing moved but failures it is
    // "unchanged".
    struct Outcome { int moved; int failed; const char *after; };
    for (const Outcome &o : {Outcome{3, 0, "in Trash"}, Outcome{0, 2, "unchanged"}, Outcome{2, 1, "2 of 3 items in Trash"},
                             Outcome{0, 0, "in Trash"}})
        EXPECT_EQ(CleanerTexts::outcome({"logs", o.moved, 0, o.failed}), o.after) << o.moved << o.failed;

    EXPECT_EQ(CleanerTexts::cleanLabel(0), "Clean " + ByteCount::fileText(0));
    EXPECT_EQ(CleanerTexts::cleanLabel(0), "Clean Zero KB");
    // A running scan takes precedence over the total: the 5000 bytes passed here do not show until
    // scanning is false.
    EXPECT_EQ(CleanerTexts::headline(true, 5000), "Scanning\u2026");
    EXPECT_EQ(CleanerTexts::headline(false, 5000), "5 KB found");
    // The share is a percentage, 500 of 2000 giving 25. A total of zero gives 0 instead of a
    // division by zero.
    EXPECT_EQ(CleanerTexts::share(500, 2000), 25.0);
    EXPECT_EQ(CleanerTexts::share(0, 0), 0.0);
    EXPECT_EQ(CleanerTexts::memoryReading(12.345), "12.3 GB");
    // One decimal is kept and rounded, so 9.96 turns into "10.0", trailing zero included.
    EXPECT_EQ(CleanerTexts::purgedToast(12.34, 9.96), "Memory freed: 12.3 GB \u2192 10.0 GB in use.");
    EXPECT_TRUE(CleanerTexts::memoryLine(7.66, 18).startsWith("7.7 of 18 GB in use. Runs macOS purge,"));
}

TEST(CleanerModel, TheFirstScanPicksTheRecommendedCategoriesThatHoldSomething)
{
    StoreWorld world("[]");
    CleanerModel &cleaner = *world.store().cleaner();
    EXPECT_TRUE(cleaner.empty());
    EXPECT_FALSE(cleaner.scanning());
    EXPECT_EQ(cleaner.cleanLabel(), "Clean Zero KB");
    // Later lines dereference looked-up categories, which needs a finished scan, so a timeout has
    // to end the case here.
    ASSERT_TRUE(scanned(cleaner));

    // The laptop has no Xcode folders: recommended, but empty and so not picked.
    ASSERT_EQ(cleaner.categories().size(), 5);
    EXPECT_EQ(category(cleaner, "xcode")->bytes, 0);
    // Two conditions decide the first selection. The shader cache holds bytes but is not
    // recommended, and "xcode" is recommended but holds none, so both stay out.
    EXPECT_EQ(sorted(cleaner.selected()), QStringList({"caches", "installers", "logs"}));
    EXPECT_GT(category(cleaner, "shaders")->bytes, 0);
    // The expected sums come from the categories themselves, so the case does not depend on the
    // sizes of the simulated files. "xcode" adds 0 and needs no term in the total.
    EXPECT_EQ(cleaner.selectedBytes(), category(cleaner, "caches")->bytes + category(cleaner, "logs")->bytes
                                           + category(cleaner, "installers")->bytes);
    EXPECT_EQ(cleaner.totalBytes(), cleaner.selectedBytes() + category(cleaner, "shaders")->bytes);
    EXPECT_EQ(cleaner.headline(), ByteCount::fileText(cleaner.totalBytes()) + " found");

    // A selection of the user's survives a scan, also of a category that is empty.
    cleaner.toggle("caches");
    // The first toggle took "caches" out and this one puts "xcode" in. One scan thus shows that a
    // category with content stays out and an empty one stays picked.
    cleaner.toggle("xcode");
    ASSERT_TRUE(scanned(cleaner));
    EXPECT_EQ(sorted(cleaner.selected()), QStringList({"installers", "logs", "xcode"}));
    // Nothing picked: the next scan picks the recommended ones again.
    const QSet<QString> picked = cleaner.selected();
    // The loop walks a copy of the selection, because each toggle changes the set that the model
    // holds.
    for (const QString &id : picked)
        cleaner.toggle(id);
    EXPECT_EQ(cleaner.selectedBytes(), 0);
    EXPECT_EQ(cleaner.cleanLabel(), "Clean Zero KB");
    ASSERT_TRUE(scanned(cleaner));
    EXPECT_EQ(sorted(cleaner.selected()), QStringList({"caches", "installers", "logs"}));
}

TEST(CleanerModel, CleaningRecordsEachCategorysRealOutcomeAndScansAgain)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    CleanerModel &cleaner = *app.cleaner();
    ASSERT_TRUE(scanned(cleaner));
    // With "caches" switched off, logs and installers are what the clean takes. The caches still
    // present at the end show that an unselected category is left alone.
    cleaner.toggle("caches");
    // This is a copy, not a pointer: the scan after the clean replaces the categories, and the
    // expected texts below need the sizes and paths from before.
    const CleanCategory logs = *category(cleaner, "logs");
    const CleanCategory installers = *category(cleaner, "installers");
    ASSERT_EQ(installers.items.size(), 2);
    // Gone before the clean: it cannot move.
    QFile::remove(installers.items.first());
    // The simulated laptop may start with entries of its own, so the history is checked by how
    // much it grows.
    const int historyBefore = app.history().size();

    cleaner.clean();
    // The flag is up as soon as clean() returns, before any result has arrived, so a page can
    // react at once.
    EXPECT_TRUE(cleaner.cleaning());
    // Both flags have to be down. Cleaning is followed by a scan, and stopping at the end of the
    // clean could still read the old categories.
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !cleaner.cleaning() && !cleaner.scanning(); }));

    // The removed installer contributes no bytes. The other one is measured in the Trash, where it
    // now lies, and added to the logs' scanned size.
    const qint64 moved = logs.bytes + Cleaner::size(world.mac.home() + "/.Trash/" + QFileInfo(installers.items[1]).fileName());
    ASSERT_TRUE(cleaner.lastResult());
    // The count is every log item plus the one installer that moved, and the missing installer is
    // the "1 skipped".
    EXPECT_EQ(*cleaner.lastResult(), ByteCount::fileText(moved) + QStringLiteral(" moved to the Trash (%1 items, 1 skipped "
                                     "because they were in use). Empty the Trash to free the space.")
                                                                     .arg(logs.items.size() + 1));
    EXPECT_EQ(cleaner.summary(), *cleaner.lastResult());
    EXPECT_EQ(world.toastText(), ByteCount::fileText(moved) + " moved to the Trash.");
    ASSERT_EQ(app.history().size(), historyBefore + 1);
    // The newest entry comes first in the history, so the clean's own record is found at the
    // front.
    const ChangeEntry &entry = app.history().first();
    EXPECT_EQ(entry.kind, "Cleaned");
    EXPECT_EQ(entry.title, "Cleaner");
    EXPECT_EQ(entry.tweakId, "");
    EXPECT_FALSE(entry.error);
    // The middle text is the size found by the scan, which still includes the installer removed
    // afterwards. The last text is the real outcome: 1 moved and 1 failed give "1 of 2".
    // Unselected categories get no line.
    EXPECT_EQ(entry.lines, QList<ChangeLine>({{"App logs", ByteCount::fileText(logs.bytes), "in Trash"},
                                              {"Old installers in Downloads", ByteCount::fileText(installers.bytes),
                                               "1 of 2 items in Trash"}}));
    // The rescan shows what is left.
    EXPECT_TRUE(category(cleaner, "logs")->items.isEmpty());
    EXPECT_TRUE(category(cleaner, "installers")->items.isEmpty());
    EXPECT_FALSE(category(cleaner, "caches")->items.isEmpty());
    // An item keeps its file name when it moves, so its place in the Trash can be worked out from
    // the scanned path.
    for (const QString &item : logs.items)
        EXPECT_TRUE(QFileInfo::exists(world.mac.home() + "/.Trash/" + QFileInfo(item).fileName()));

    // Nothing selected that holds items: no flag, no toast, no history.
    app.setToast(std::nullopt);
    cleaner.clean();
    EXPECT_FALSE(cleaner.cleaning());
    // Anything the second clean had queued gets its turn here. Without this, a late toast or
    // history entry would go unnoticed by the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(app.history().size(), historyBefore + 1);
    EXPECT_FALSE(app.toast());
}

TEST(CleanerModel, WithoutTheEngineACleanStillRunsAndShowsItsToast)
{
    // The list is cut short and cannot be parsed, which leaves the store without an engine, as the
    // assertion below confirms.
    StoreWorld world("[{id: 'x'");
    AppModel &app = world.store();
    ASSERT_EQ(app.engine(), nullptr);
    CleanerModel &cleaner = *app.cleaner();
    ASSERT_TRUE(scanned(cleaner));
    cleaner.clean();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !cleaner.cleaning() && !cleaner.scanning(); }));
    EXPECT_TRUE(world.toastText().endsWith(" moved to the Trash."));
    // Without an engine no history entry is recorded, while the toast and the last result still
    // appear.
    EXPECT_TRUE(app.history().isEmpty());
    EXPECT_TRUE(cleaner.lastResult());
}

TEST(CleanerModel, FreeingMemoryRunsPurgeAsAdministrator)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    CleanerModel &cleaner = *app.cleaner();

    // The simulated password prompt answers as this state says. It must be set before
    // freeMemory(), which runs into the prompt.
    world.mac.setState("admin", QJsonObject{{"prompt", "cancel"}});
    cleaner.freeMemory();
    EXPECT_TRUE(cleaner.purging());
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !cleaner.purging(); }));
    ASSERT_TRUE(app.toast());
    EXPECT_TRUE(app.toast()->isError);
    EXPECT_EQ(app.toast()->text, "Cancelled: no administrator password was given.");
    EXPECT_TRUE(app.history().isEmpty());
    // The simulated command counts its runs. A count of zero shows that the refusal stopped the
    // purge itself and did not merely change the message.
    EXPECT_EQ(world.mac.state("purge").value("runs").toInt(), 0);

    world.mac.setState("admin", QJsonObject{{"prompt", "approve"}});
    cleaner.freeMemory();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !cleaner.purging(); }));
    // A count of one also shows that the cancelled attempt was not run later.
    EXPECT_EQ(world.mac.state("purge").value("runs").toInt(), 1);
    ASSERT_EQ(app.history().size(), 1);
    const ChangeEntry &entry = app.history().first();
    EXPECT_EQ(entry.kind, "Ran");
    EXPECT_EQ(entry.title, "Free inactive memory");
    ASSERT_EQ(entry.lines.size(), 1);
    EXPECT_EQ(entry.lines[0].target, "Memory in use");
    // The amount is not fixed by the case, so the unit is checked here. The toast below is then
    // compared with the same two readings the history recorded.
    EXPECT_TRUE(entry.lines[0].before.endsWith(" GB"));
    EXPECT_FALSE(app.toast()->isError);
    EXPECT_EQ(app.toast()->text, "Memory freed: " + entry.lines[0].before + " \u2192 " + entry.lines[0].after + " in use.");
}

TEST(CleanRows, EachCategoryWithItsSelectionBytesAndCount)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    ASSERT_TRUE(scanned(*app.cleaner()));
    CleanRows rows;
    rows.setModel(&app);
    ASSERT_EQ(rows.rowCount(), 5);
    QStringList keys;
    for (int i = 0; i < 5; ++i)
        keys << rows.data(rows.index(i), KeyedRows::KeyRole).toString();
    // The rows keep the model's own order, which is not alphabetical. The fixed indexes 2, 3 and 4
    // used below depend on it.
    EXPECT_EQ(keys, QStringList({"caches", "logs", "xcode", "installers", "shaders"}));
    const QModelIndex xcode = rows.index(2);
    EXPECT_TRUE(rows.data(xcode, CleanRows::EmptyRole).toBool());
    EXPECT_FALSE(rows.data(xcode, CleanRows::SelectedRole).toBool());
    EXPECT_EQ(rows.data(xcode, CleanRows::BytesTextRole).toString(), "Zero KB");
    EXPECT_EQ(rows.data(xcode, CleanRows::CountTextRole).toString(), "0 items");
    const QModelIndex installers = rows.index(3);
    EXPECT_EQ(rows.data(installers, CleanRows::CountTextRole).toString(), "2 items");
    EXPECT_TRUE(rows.data(installers, CleanRows::SelectedRole).toBool());

    // Minus one is no valid row, so the later comparison fails if the signal never comes.
    int changed = -1;
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex &from, const QModelIndex &to) {
        // One toggle must report one row, not a range, so that a view redraws just that row.
        EXPECT_EQ(from, to);
        changed = from.row();
    });
    app.cleaner()->toggle("shaders");
    EXPECT_EQ(changed, 4);
    EXPECT_TRUE(rows.data(rows.index(4), CleanRows::SelectedRole).toBool());
    // The same row can be read as one map, which carries fields such as the caution text that are
    // keyed by name.
    const QVariantMap shaders = rows.data(rows.index(4), KeyedRows::RowRole).toMap();
    EXPECT_FALSE(shaders.value("recommended").toBool());
    EXPECT_TRUE(shaders.value("caution").toString().startsWith("Games rebuild these"));
}
