// The pages' lists follow the store row by row: rows that stay are kept, so their
// cards keep their state; only what changed is inserted, removed, moved or redrawn.
#include "HistoryListModel.h"
#include "StoreWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

ChangeEntry entry(const QString &title)
{
    ChangeEntry e;
    e.kind = QStringLiteral("Applied");
    e.title = title;
    return e;
}

QStringList titles(const HistoryListModel &rows)
{
    QStringList out;
    for (const KeyedRows::Row &r : rows.rows())
        out << r.value.toMap().value(QStringLiteral("title")).toString();
    return out;
}

} // namespace

TEST(KeyedRows, OnlyWhatChangedIsInsertedRemovedMovedOrRedrawn)
{
    StoreWorld world("[]");
    AppModel &app = world.store();
    const ChangeEntry a = entry("A"), b = entry("B"), c = entry("C");
    // A copy of a that differs in its title alone, so the model has to recognise the same row with
    // new content.
    ChangeEntry renamed = a;
    renamed.title = QStringLiteral("A2");

    HistoryListModel rows;
    rows.setModel(&app);
    struct Step { QList<ChangeEntry> history; int inserted, removed, moved, changed; QStringList titles; };
    // The steps build on each other: each one's counts describe the way from the previous step's
    // list to its own, so reordering them changes what is expected. Going from {a, b} to {b, a}
    // must be one move, not a removal and an insertion.
    const QList<Step> steps = {
        {{a, b}, 2, 0, 0, 0, {"A", "B"}},
        {{c, a, b}, 1, 0, 0, 0, {"C", "A", "B"}},
        {{a, b}, 0, 1, 0, 0, {"A", "B"}},
        {{b, a}, 0, 0, 1, 0, {"B", "A"}},
        {{b, renamed}, 0, 0, 0, 1, {"B", "A2"}},
        {{}, 0, 2, 0, 0, {}},
    };
    for (const Step &step : steps) {
        // Fresh spies in each step start their counts at zero.
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        app.setHistory(step.history);
        const std::string at = step.titles.join(',').toStdString();
        EXPECT_EQ(titles(rows), step.titles) << at;
        // These count signals, not rows. Two rows arriving in the first step must give two
        // rowsInserted signals, and emptying the list two rowsRemoved; a single signal spanning
        // both rows would count as one.
        EXPECT_EQ(inserted.count(), step.inserted) << at;
        EXPECT_EQ(removed.count(), step.removed) << at;
        EXPECT_EQ(moved.count(), step.moved) << at;
        EXPECT_EQ(changed.count(), step.changed) << at;
        EXPECT_EQ(rows.count(), step.history.size());
    }
}
