// The Mac-health page's texts and check rows over a store whose health check
// reports what each test says.
#include "HealthRowModel.h"
#include "HealthTexts.h"
#include "StoreWorld.h"
#include "TagKind.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Status = HealthItem::Status;

// Title and detail are derived from the id, so "disk" gives "DISK" and "measured disk", and
// expected rows can be written from the id alone. A fix is present unless the caller passes
// nullopt.
HealthItem item(const QString &id, Status status, std::optional<QString> fix = QStringLiteral("Do this."))
{
    return HealthItem{id, id.toUpper(), "measured " + id, status, fix, "cpu"};
}

HealthReport report(const QList<HealthItem> &items)
{
    HealthReport r;
    r.items = items;
    return r;
}

} // namespace

TEST(HealthPage, HeadlineCountsProblemsOnceTheReportHasItems)
{
    struct Case
    {
        QList<HealthItem> items;
        QString headline;
        QString passed;
    };
    // Warn and Fail both count as problems, and unmeasured items drop out of both numbers. The
    // last case has three items: two problems, none passed, one unmeasured, hence "2 things to
    // look at" and "0 of 2". A report holding only unmeasured items already counts as finished;
    // only one without items reads as still running.
    const QList<Case> cases{
        {{}, "The checks are still running", "0 of 0"},
        {{item("a", Status::Pass), item("b", Status::NotMeasured)}, "Everything checks out", "1 of 1"},
        {{item("a", Status::NotMeasured)}, "Everything checks out", "0 of 0"},
        {{item("a", Status::Pass), item("b", Status::Warn)}, "1 thing to look at", "1 of 2"},
        {{item("a", Status::Fail), item("b", Status::Warn), item("c", Status::NotMeasured)}, "2 things to look at", "0 of 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headline.toStdString());
        const HealthReport r = report(c.items);
        EXPECT_EQ(r.headline(), c.headline);
        EXPECT_EQ(HealthTexts::summaryOf(r),
                  c.passed + " checks passed. Warnings count half; checks that can't be measured on this Mac are left out of the score.");
    }
}

TEST(HealthPage, RowLookFollowsTheStatus)
{
    struct Case
    {
        HealthItem item;
        QString tint;
        QString tag;
        int kind;
        QString fix;
    };
    // The "pass" and "smart" items carry a fix that must not be shown: advice appears only for
    // Warn and Fail, and only when the item has one.
    const QList<Case> cases{
        {item("pass", Status::Pass), "accent", "Passed", TagKind::Filled, ""},
        {item("warn", Status::Warn), "medium", "Look at", TagKind::Outline, "Do this."},
        {item("fail", Status::Fail), "high", "Problem", TagKind::Outline, "Do this."},
        {item("fail-nofix", Status::Fail, std::nullopt), "high", "Problem", TagKind::Outline, ""},
        {item("lowpower", Status::NotMeasured, std::nullopt), "textMuted", "Not measured", TagKind::Plain, ""},
        {item("smart", Status::NotMeasured), "textMuted", "Not measured", TagKind::Plain, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.id.toStdString());
        EXPECT_EQ(HealthRowModel::tintOf(c.item.status), c.tint);
        EXPECT_EQ(HealthRowModel::tagTextOf(c.item.status), c.tag);
        EXPECT_EQ(HealthRowModel::tagKindOf(c.item.status), c.kind);
        EXPECT_EQ(HealthRowModel::shownFix(c.item), c.fix);
    }
}

TEST(HealthPage, RowsAndTextsFollowEachPublishedReport)
{
    StoreWorld world;
    QList<HealthReport> runs{report({item("disk", Status::Pass), item("sip", Status::Warn, "Turn <it> on & off")}),
                             report({item("sip", Status::Pass), item("uptime", Status::Fail)})};
    // Counts the health runs; being atomic, it stays correct if the check is called from another
    // thread.
    std::atomic<int> run{0};
    world.services.runHealth = [&](const SystemProfile &, const HardwareDetails &, double) {
        // Runs give reports 0, 1, 1 and so on. Holding the index at the last report keeps an extra
        // run from producing an empty one.
        return runs.value(std::min(int(run++), int(runs.size()) - 1));
    };
    // The stub is in place before the store is fetched, because the first report arrives without
    // this test calling runHealth.
    AppModel &app = world.store();
    HealthRowModel rows;
    HealthTexts texts;
    rows.setModel(&app);
    texts.setModel(&app);
    ASSERT_TRUE(StoreWorld::waitFor([&] { return rows.count() == 2; }));

    // Joins a row's key, title, detail, tag and fix into one string, so a mismatch shows the whole
    // row. A row with no fix to show ends right after the last separator.
    const auto line = [&](int i) {
        const QModelIndex at = rows.index(i);
        return QStringList{rows.data(at, KeyedRows::KeyRole).toString(), rows.data(at, HealthRowModel::TitleRole).toString(),
                           rows.data(at, HealthRowModel::DetailRole).toString(), rows.data(at, HealthRowModel::TagTextRole).toString(),
                           rows.data(at, HealthRowModel::FixHtmlRole).toString()}
            .join(" | ");
    };
    EXPECT_EQ(line(0), "disk | DISK | measured disk | Passed | ");
    // The fix is delivered as HTML, so its markup characters must arrive escaped to be displayed
    // literally.
    EXPECT_EQ(line(1), "sip | SIP | measured sip | Look at | Turn &lt;it&gt; on &amp; off");
    EXPECT_EQ(texts.headline(), "1 thing to look at");
    // One pass and one warning at half weight make 1.5 of 2, or 75. In the second report a pass
    // and a failure make 1 of 2, or 50.
    EXPECT_EQ(texts.score(), 75);
    EXPECT_EQ(texts.verdict(), "Good");

    // Created after the first report has landed, so a signal counted here belongs to a later one.
    // The row count could not serve as the sign, since both reports have two items.
    QSignalSpy changed(&texts, &HealthTexts::healthChanged);
    app.runHealth();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return changed.count() > 0; }));
    // The passing row no longer shows a fix, and "sip" has moved from second to first place, so
    // rows follow the new report's order.
    EXPECT_EQ(line(0), "sip | SIP | measured sip | Passed | ");
    EXPECT_EQ(line(1), "uptime | UPTIME | measured uptime | Problem | Do this.");
    EXPECT_EQ(texts.score(), 50);
    EXPECT_EQ(texts.verdict(), "Needs care");
}
