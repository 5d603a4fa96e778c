// The Session reports page driven like a user over reports in the data folder.
#include "ShellScene.h"

#include "BoostModel.h"
#include "Theme.h"

#include "Boost/SessionAnalysis.h"
#include "Boost/SessionStore.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A session that throttled and ran hot (findings for the Power and Monitor pages).
SessionReport hot(const QString &game, int hoursAgo)
{
    QList<SessionSample> samples;
    // Forty samples two seconds apart, with t running from 2 to 80.
    for (int i = 0; i < 40; ++i) {
        SessionSample s;
        s.t = 2.0 * (i + 1);
        s.cpu = 70;
        // The first 20 samples are unthrottled; from i = 20, which is t = 42, the thermal level is
        // 2 until the end.
        s.thermal = i >= 20 ? 2 : 0;
        s.cpuTemp = 97;
        samples << s;
    }
    // The offset is negative to put the start in the past: 20 hours ago is -72000 seconds.
    return SessionAnalysis::analyze(game, QDateTime::currentDateTimeUtc().addSecs(-hoursAgo * 3600), samples);
}

} // namespace

TEST(ReportsPageScene, ARowOpensItsReportWhoseFindingsOpenTheirPagesAndDeleteClosesIt)
{
    // Built before the scene so that their ids are still at hand for the file checks at the end.
    // The ages decide the rows: "Newer" is report-0 and "Older" is report-1.
    const SessionReport older = hot(QStringLiteral("Older"), 20);
    const SessionReport newer = hot(QStringLiteral("Newer"), 2);
    ShellScene s(QByteArray(), false, [&](SimMac &) {
        SessionStore::save(older);
        SessionStore::save(newer);
    });
    ASSERT_TRUE(s.open(QStringLiteral("reports")));
    EXPECT_EQ(s.item(QStringLiteral("reportDetail")), nullptr);
    EXPECT_EQ(s.item(QStringLiteral("noReports")), nullptr);
    EXPECT_EQ(s.item(QStringLiteral("reportsHeading"))->property("text").toString(), QStringLiteral("All sessions (2)"));
    EXPECT_EQ(s.item(QStringLiteral("report-0/game"))->property("text").toString(), QStringLiteral("Newer"));
    EXPECT_EQ(s.item(QStringLiteral("report-0/dot"))->property("color").value<QColor>(), Theme::high());

    ASSERT_TRUE(s.click(QStringLiteral("report-1")));
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item(QStringLiteral("reportDetail")) != nullptr; }));
    EXPECT_EQ(s.item(QStringLiteral("reportDetail/reportGame"))->property("text").toString(), QStringLiteral("Older"));
    // Every sample has the same CPU temperature, so the hottest is 97 whichever sample is taken.
    EXPECT_EQ(s.item(QStringLiteral("tile-Hottest/big"))->property("text").toString(), QStringLiteral("97"));
    // hot() leaves the GPU load unset, so its chart shows the "not reported" note while the CPU
    // chart is drawn.
    EXPECT_EQ(s.item(QStringLiteral("chart-GPU %/notReported")) != nullptr, true);
    EXPECT_NE(s.item(QStringLiteral("chart-CPU %/chart")), nullptr);
    // Another row replaces the open report.
    ASSERT_TRUE(s.click(QStringLiteral("report-0")));
    // A detail is already open, so waiting for one to exist would succeed at once with "Older";
    // the wait is for the game's name to change. The null check covers a moment with no detail
    // during the swap.
    ASSERT_TRUE(ShellScene::waitFor([&] {
        QQuickItem *game = s.item(QStringLiteral("reportDetail/reportGame"));
        return game && game->property("text").toString() == QLatin1String("Newer");
    }));

    ASSERT_TRUE(s.click(QStringLiteral("finding-throttle/openPage")));
    EXPECT_EQ(s.app().page(), Page::tweaksPage(QStringLiteral("Power")));
    ASSERT_TRUE(s.open(QStringLiteral("reports")));
    // Leaving the page closed the detail, so the row has to be clicked again before its second
    // finding can be reached.
    EXPECT_EQ(s.item(QStringLiteral("reportDetail")), nullptr);
    ASSERT_TRUE(s.click(QStringLiteral("report-0")));
    ASSERT_TRUE(s.click(QStringLiteral("finding-heat/openPage")));
    EXPECT_EQ(s.app().page(), Page(Page::monitor));

    // Deleting closes the detail and removes the row; the last one brings back the empty card.
    for (const SessionReport &r : {newer, older}) {
        // Row 0 is clicked both times: once "Newer" is gone, "Older" moves up into it. The loop
        // must therefore go from newest to oldest for r.id to name the report being deleted.
        ASSERT_TRUE(s.open(QStringLiteral("reports")));
        ASSERT_TRUE(s.click(QStringLiteral("report-0")));
        ASSERT_TRUE(s.click(QStringLiteral("reportDetail/deleteReport")));
        ASSERT_TRUE(ShellScene::waitFor([&] { return s.item(QStringLiteral("reportDetail")) == nullptr; }));
        // A saved report's file is named after its id, so this shows that the deletion reached the
        // disk and not just the list.
        EXPECT_FALSE(QFile::exists(SessionStore::folder() + QLatin1Char('/') + r.id + QStringLiteral(".json")));
    }
    EXPECT_NE(s.item(QStringLiteral("noReports")), nullptr);
    EXPECT_EQ(s.item(QStringLiteral("reportsHeading")), nullptr);
}
