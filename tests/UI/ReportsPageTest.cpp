// The Session reports page's texts and list over reports in a store's data folder.
#include "Page.h"
#include "ReportListModel.h"
#include "ReportTexts.h"
#include "ReportsModel.h"
#include "StoreWorld.h"
#include "Theme.h"

#include "Boost/SessionAnalysis.h"
#include "Boost/SessionStore.h"
#include "System/Paths.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Builds sessions from made-up samples, runs them through the real analysis, and checks what the
// Session reports page would show for them. The first two tests call the text functions directly
// on reports held in memory. The last one saves reports to the data folder and follows the list
// model as rows are removed. Sample values are chosen so that cutting and rounding give different
// figures, and start times are set in hours before now, so the order of rows follows from them.
QList<SessionSample> samples(int n, bool gpu = true, std::optional<double> temp = 60)
{
    QList<SessionSample> list;
    for (int i = 0; i < n; ++i) {
        SessionSample s;
        // The first sample is at 2 s and the last at 2n, so 59 samples give a session of 118 s.
        s.t = 2.0 * (i + 1);
        // Cycles through 30, 31 and 32. Over 59 samples the remainders add up to 58, which gives
        // the average of 30.98 used below.
        s.cpu = 30 + i % 3;
        // 40.9 must appear as 40, which tells cutting from rounding. An unset value stands for a
        // load that was not measured, which is different from 0.
        s.gpu = gpu ? std::optional<double>(40.9) : std::nullopt;
        s.memory = 50;
        s.cpuTemp = temp;
        list << s;
    }
    return list;
}

SessionReport report(const QString &game, int hoursAgo, const QList<SessionSample> &s)
{
    return SessionAnalysis::analyze(game, QDateTime::currentDateTimeUtc().addSecs(-hoursAgo * 3600), s);
}

// An index past the end gives an empty map, so a missing entry fails a comparison instead of
// crashing the test.
QVariantMap at(const QVariantList &list, int i)
{
    return list.value(i).toMap();
}

} // namespace

TEST(ReportsPage, FiguresAndChartsOfAReport)
{
    SimMac mac;
    // 59 samples: 118 s, a clean session.
    const SessionReport clean = report("Tiny Farm", 1, samples(59));
    // Whole minutes are cut too: 118 s is almost two minutes but counts as one.
    EXPECT_EQ(ReportTexts::minutesText(clean.duration), "1 min");
    // The text before the first dot is the start time, which depends on the clock, so only the
    // rest is compared.
    EXPECT_TRUE(ReportTexts::summary(clean).contains(" · 1 min 58 s · Clean session: nothing got in the way"));
    // Even a clean session carries one finding. This must hold before entry 0 is read below.
    ASSERT_EQ(clean.findings.size(), 1);
    EXPECT_EQ(ReportTexts::rowColor(clean), Theme::role(Palette::accent));
    const QVariantMap finding = at(ReportTexts::findings(clean), 0);
    EXPECT_EQ(finding.value("dot").value<QColor>(), Theme::role(Palette::accent));
    // A finding with nothing to put right names no page to open.
    EXPECT_EQ(finding.value("pageName").toString(), "");
    const QVariantList tiles = ReportTexts::tiles(clean);
    EXPECT_EQ(at(tiles, 0).value("big").toString(), "30"); // 30.98, cut
    EXPECT_EQ(at(tiles, 1).value("big").toString(), "40");
    EXPECT_EQ(at(tiles, 2).value("small").toString(), "°C");
    EXPECT_EQ(at(tiles, 3).value("big").toString() + at(tiles, 3).value("small").toString(), "0s");
    for (const QVariant &c : ReportTexts::charts(clean))
        EXPECT_TRUE(c.toMap().value("reported").toBool()) << c.toMap().value("title").toString().toStdString();

    // No GPU load and no temperature: dashes without units, those charts not reported.
    const SessionReport bare = report("Bare", 1, samples(40, false, std::nullopt));
    EXPECT_EQ(at(ReportTexts::tiles(bare), 1).value("big").toString(), QStringLiteral("\u2014"));
    EXPECT_EQ(at(ReportTexts::tiles(bare), 1).value("small").toString(), "");
    EXPECT_EQ(at(ReportTexts::tiles(bare), 2).value("big").toString(), QStringLiteral("\u2014"));
    EXPECT_TRUE(at(ReportTexts::charts(bare), 0).value("reported").toBool());
    EXPECT_FALSE(at(ReportTexts::charts(bare), 1).value("reported").toBool());
    EXPECT_FALSE(at(ReportTexts::charts(bare), 2).value("reported").toBool());

    // One sample: nothing to chart.
    for (const QVariant &c : ReportTexts::charts(report("Short", 1, samples(1))))
        EXPECT_FALSE(c.toMap().value("reported").toBool());

    // 754 s: 12 min 34 s; the date in the locale's abbreviated form.
    SessionReport long_ = clean;
    // Only the duration and the start are replaced after the analysis. The findings stay, so the
    // summary still ends with the clean session's sentence.
    long_.duration = 754;
    // Given in local time so that the expected text holds in any time zone; the 31 seconds are not
    // shown.
    long_.started = QDateTime(QDate(2024, 6, 9), QTime(17, 40, 31), Qt::LocalTime);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ReportTexts::summary(long_, us), "Jun 9, 2024, 5:40 PM · 12 min 34 s · Clean session: nothing got in the way");
}

TEST(ReportsPage, FindingColoursAndThePagesTheyOpen)
{
    SimMac mac;
    EXPECT_EQ(ReportTexts::severityColor("high"), Theme::high());
    EXPECT_EQ(ReportTexts::severityColor("medium"), Theme::medium());
    EXPECT_EQ(ReportTexts::severityColor("info"), Theme::role(Palette::accent));
    // Names are matched exactly, including case: "Monitor" opens a page but "monitor" does not.
    // "Power" is a category of the Tweaks page, not a page of its own.
    const struct {
        const char *page;
        std::optional<Page> opened;
    } cases[] = {{"Boost", Page(Page::boost)},     {"Cleaner", Page(Page::cleaner)},
                 {"Startup", Page(Page::startup)}, {"Power", Page::tweaksPage("Power")},
                 {"Monitor", Page(Page::monitor)}, {"", std::nullopt},
                 {"monitor", std::nullopt},        {"Settings", std::nullopt}};
    for (const auto &c : cases) {
        const auto page = ReportTexts::pageFor(c.page);
        EXPECT_EQ(page.has_value(), c.opened.has_value()) << c.page;
        // The values are read only when both are set; a mismatch has already been recorded by the
        // line above.
        if (page && c.opened) {
            EXPECT_EQ(*page, *c.opened) << c.page;
            EXPECT_EQ(page->category(), c.opened->category()) << c.page;
        }
    }
    // The fix is shown as written, inside the page's own styling.
    EXPECT_TRUE(ReportTexts::fixLine("<b>a & b</b>").endsWith("&lt;b&gt;a &amp; b&lt;/b&gt;"));
}

TEST(ReportsPage, RowsNewestFirstAndDeletingThroughTheReportsId)
{
    StoreWorld world;
    // Saved out of order on purpose, so that the expected order can come only from sorting by
    // start time.
    for (const auto &r : {report("Old", 30, samples(40)), report("New", 1, samples(40)), report("Mid", 5, samples(40))})
        SessionStore::save(r);
    // A report kept under another file name cannot be deleted by its id.
    const SessionReport stray = report("Stray", 50, samples(40));
    {
        QFile f(SessionStore::folder() + "/copy.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(stray.toJson()).toJson());
    }
    AppModel &app = world.store();
    ReportListModel rows;
    rows.setModel(&app);
    ASSERT_EQ(rows.count(), 4);
    EXPECT_EQ(rows.heading(), "All sessions (4)");
    QStringList games;
    for (int i = 0; i < rows.count(); ++i)
        games << rows.data(rows.index(i), ReportListModel::GameRole).toString();
    EXPECT_EQ(games, (QStringList{"New", "Mid", "Old", "Stray"}));
    EXPECT_EQ(rows.data(rows.index(0), ReportListModel::MinutesRole).toString(), "1 min");

    // Removal goes by a file named after the id. The stray report's file is copy.json, so nothing
    // is deleted and its row stays.
    rows.remove(stray.id);
    EXPECT_EQ(rows.count(), 4);
    EXPECT_TRUE(QFile::exists(SessionStore::folder() + "/copy.json"));

    // Copied out of the list, because the removal changes the list and the id is needed afterwards
    // to check the file.
    const QString newest = app.reports()->all().first().id;
    rows.remove(newest);
    EXPECT_EQ(rows.count(), 3);
    EXPECT_FALSE(QFile::exists(SessionStore::folder() + "/" + newest + ".json"));
    EXPECT_EQ(rows.data(rows.index(0), ReportListModel::GameRole).toString(), "Mid");

    // The stray file has to be deleted directly, since removal by id does not reach it and the
    // list could not become empty.
    QFile::remove(SessionStore::folder() + "/copy.json");
    // Loops over a copy, as each removal changes the model's own list while the loop is running.
    for (const SessionReport &r : QList<SessionReport>(app.reports()->all()))
        rows.remove(r.id);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(rows.heading(), "All sessions (0)");
}
