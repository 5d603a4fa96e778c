/*
 * Checks how samples become findings, figures and a verdict, and how the finished reports are kept
 * on disk. The analysis tests build sample lists with the helpers below, whose quiet defaults lead
 * to no finding, so each result comes from the values a test sets. The store tests work in the
 * data folder of a simulated Mac, where they save reports or place altered files by hand and then
 * see what SessionStore reads back or deletes. Both groups use one fixed start time.
 */
#include "Boost/SessionAnalysis.h"
#include "Boost/SessionReport.h"
#include "Boost/SessionStore.h"
#include "System/Paths.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// `n` quiet samples 2 s apart, each then changed by `shape` with its index.
QList<SessionSample> samples(int n, const std::function<void(SessionSample &, int)> &shape = {})
{
    QList<SessionSample> list;
    for (int i = 0; i < n; ++i) {
        SessionSample s;
        // The first sample is at 2 s, so ten of them end at 20 s. `shape` runs last and may
        // replace any of these values, the time included.
        s.t = 2.0 * (i + 1);
        s.cpu = 30;
        s.memory = 50;
        // An empty std::function must not be called; it would throw.
        if (shape)
            shape(s, i);
        list << s;
    }
    return list;
}

QList<SessionSample> join(std::initializer_list<QList<SessionSample>> parts)
{
    // The parts keep their own times, so `t` starts again at 2 in each. The joined cases therefore
    // rest on how many samples there are, not on their times.
    QList<SessionSample> all;
    for (const auto &p : parts)
        all << p;
    return all;
}

// Samples whose busiest process is `name` at 40 % CPU.
QList<SessionSample> spikes(const QString &name, int n)
{
    // Exactly 40 is the lowest share that counts as a spike; the table below has 39.9 as the value
    // that does not.
    return samples(n, [&](SessionSample &s, int) {
        s.top = name;
        s.topCPU = 40;
    });
}

QStringList keys(const SessionReport &r)
{
    QStringList k;
    for (const SessionFinding &f : r.findings)
        k << f.key;
    return k;
}

// In UTC, so the stored text is the same in every time zone. The 750 ms are there to show that
// saving drops fractions of a second.
const QDateTime kStart = QDateTime(QDate(2026, 1, 31), QTime(18, 4, 9, 750), QTimeZone::utc());

TEST(SessionAnalysisTest, ThresholdsAtTheirBoundaries)
{
    struct Case
    {
        const char *what;
        QList<SessionSample> samples;
        QStringList keys;
        QString firstTitle;    // of findings[0]; empty: not checked
        QString firstSeverity;
    };
    // Level 2 and up counts as throttled, level 1 does not. Ten samples of 2 s are needed: 10 give
    // "0 min 20 s", 9 give nothing, and 43 make 86 s, shown as "1 min 26 s".
    const auto thermal = [](int level) { return [level](SessionSample &s, int) { s.thermal = level; }; };
    // Sets the first sample only, since a single reading of 95.0 is enough for the heat finding.
    // The hotter of CPU and GPU counts, so 70 and 96.4 are reported as 96 °C.
    const auto temp = [](double c) { return [c](SessionSample &s, int i) { if (i == 0) s.cpuTemp = c; }; };
    // Memory counts from exactly 90, and again ten samples are needed; thirty at 89.9 give
    // nothing.
    const auto mem = [](double m) { return [m](SessionSample &s, int) { s.memory = m; }; };
    // Needs ten samples with a GPU reading and a mean of at least 92. Five at 90 and five at 94
    // average 92; the three samples without a reading are left out, or the mean would fall to
    // about 71.
    const auto gpu = [](double g) { return [g](SessionSample &s, int) { s.gpu = g; }; };
    // For processes, three spikes make a medium finding and ten a high one. Only the three names
    // with the most spikes are looked at: with A 12, B 8, C 5 and D 4, D is dropped although it
    // has enough. The limit of three still applies to those names, so with A 5, B 2 and C 2 only A
    // is reported.
    const QList<Case> cases = {
        {"no samples", {}, {"clean"}, "Nothing got in the way", "info"},
        {"10 throttled samples", samples(10, thermal(2)), {"throttle"}, "The Mac throttled for 0 min 20 s", "high"},
        {"9 throttled samples", samples(9, thermal(3)), {"clean"}, "", ""},
        {"fair is not throttled", samples(40, thermal(1)), {"clean"}, "", ""},
        {"43 throttled samples", samples(43, thermal(2)), {"throttle"}, "The Mac throttled for 1 min 26 s", "high"},
        {"95.0 °C", samples(1, temp(95.0)), {"heat"}, "Very hot: 95 °C", "medium"},
        {"94.9 °C", samples(1, temp(94.9)), {"clean"}, "", ""},
        {"hot GPU", samples(1, [](SessionSample &s, int) { s.cpuTemp = 70; s.gpuTemp = 96.4; }), {"heat"},
         "Very hot: 96 °C", "medium"},
        {"memory 90 ten times", samples(10, mem(90)), {"memory"}, "Memory was nearly full for 20 s", "medium"},
        {"memory 90 nine times", samples(9, mem(90)), {"clean"}, "", ""},
        {"memory 89.9", samples(30, mem(89.9)), {"clean"}, "", ""},
        {"spike twice", spikes("Notion", 2), {"clean"}, "", ""},
        {"spike three times", spikes("Notion", 3), {"spike-Notion"}, "Notion used a lot of CPU", "medium"},
        {"spike ten times", spikes("Notion", 10), {"spike-Notion"}, "", "high"},
        {"39.9 % is no spike",
         samples(5, [](SessionSample &s, int) { s.top = QStringLiteral("Notion"); s.topCPU = 39.9; }), {"clean"}, "",
         ""},
        {"no top, no spike", samples(5, [](SessionSample &s, int) { s.topCPU = 90; }), {"clean"}, "", ""},
        {"first three names only",
         join({spikes("D", 4), spikes("B", 8), spikes("A", 12), spikes("C", 5)}), {"spike-A", "spike-B", "spike-C"},
         "A used a lot of CPU", "high"},
        {"a weak name among the first three",
         join({spikes("A", 5), spikes("B", 2), spikes("C", 2), spikes("D", 1)}), {"spike-A"}, "", "medium"},
        {"nine GPU samples", samples(9, gpu(100)), {"clean"}, "", ""},
        {"ten GPU samples at 92",
         join({samples(5, gpu(90)), samples(5, gpu(94)), samples(3)}), {"gpu"}, "The GPU was the limit", "info"},
        {"GPU mean below 92", samples(10, gpu(91.9)), {"clean"}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SessionReport r = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, c.samples);
        EXPECT_EQ(keys(r), c.keys);
        if (!c.firstTitle.isEmpty()) {
            EXPECT_EQ(r.findings.value(0).title, c.firstTitle);
        }
        if (!c.firstSeverity.isEmpty()) {
            EXPECT_EQ(r.findings.value(0).severity, c.firstSeverity);
        }
        // The duration follows from the number of samples and not from the last time: the 29
        // joined ones last 58 s, though the final `t` is 10.
        EXPECT_EQ(r.duration, 2.0 * c.samples.size());
    }
}

TEST(SessionAnalysisTest, FindingsCarryTheirTextsPagesAndVerdicts)
{
    // Throttling starts at index 3, where `t` is 103, so the text says "first at 1:43". The 17
    // throttled samples are above the minimum of ten.
    const auto throttled = samples(20, [](SessionSample &s, int i) {
        s.t = 100 + i;
        s.thermal = i >= 3 ? 2 : 0;
    });
    const SessionReport r = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, throttled);
    ASSERT_EQ(keys(r), QStringList{"throttle"});
    EXPECT_EQ(r.findings[0].detail,
              QStringLiteral("macOS lowered clocks to cool down, first at 1:43. Frame rate drops when this happens."));
    EXPECT_EQ(r.findings[0].page, QStringLiteral("Power"));
    // The verdict follows the gravest finding: high gives this one, medium gives "Mostly smooth",
    // and info alone, as with the GPU below, still counts as a clean session.
    EXPECT_EQ(r.verdict(), QStringLiteral("Something held the game back"));

    struct Spike
    {
        QString name;
        QString page;
    };
    // The page depends on an exact match of the name, case included: "Slack" leads to Boost, while
    // "slack" and "Slack Helper (GPU)" lead to Startup.
    for (const Spike &s : {Spike{"Slack", "Boost"}, Spike{"bird", "Boost"}, Spike{"slack", "Startup"},
                           Spike{"Slack Helper (GPU)", "Startup"}}) {
        const SessionReport one = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, spikes(s.name, 3));
        ASSERT_EQ(one.findings.size(), 1);
        EXPECT_EQ(one.findings[0].page, s.page) << s.name.toStdString();
        EXPECT_EQ(one.findings[0].detail, QStringLiteral("It went above 40% of the CPU 3 times while you played."));
        EXPECT_EQ(one.verdict(), QStringLiteral("Mostly smooth, a few things to look at"));
    }
    const SessionReport startup = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, spikes("Helper", 3));
    EXPECT_EQ(startup.findings[0].fix,
              QStringLiteral("Quit it before playing, or turn on \"Slow down every other open app\" in Game boost. "
                             "If it starts by itself, check Startup items."));

    const SessionReport gpuOnly = SessionAnalysis::analyze(QStringLiteral("Game"), kStart,
                                                         samples(10, [](SessionSample &s, int) { s.gpu = 99; }));
    EXPECT_EQ(gpuOnly.verdict(), QStringLiteral("Clean session: nothing got in the way"));
}

TEST(SessionAnalysisTest, FiguresAndClock)
{
    const SessionReport empty = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, {});
    EXPECT_EQ(empty.avgCPU(), 0);
    // Without readings the GPU mean and the highest temperature are empty, not 0, so that a
    // missing sensor is not taken for a cold or idle one. The CPU mean is a plain 0.
    EXPECT_EQ(empty.avgGPU(), std::nullopt);
    EXPECT_EQ(empty.maxTemp(), std::nullopt);
    EXPECT_EQ(empty.throttledSeconds(), 0);
    EXPECT_EQ(empty.verdict(), QStringLiteral("Clean session: nothing got in the way"));
    // A UUID in capitals without braces, the form in which the store uses it as a file name.
    EXPECT_EQ(empty.id.size(), 36);
    EXPECT_EQ(empty.id, empty.id.toUpper());

    // CPU runs 10, 20, 30, 40, a mean of 25. Only two samples have a GPU reading, 50 and 60, so
    // its mean is 55 and not 27.5. The highest temperature is taken over both sensors, and the
    // thermal levels 2 and 3 make two throttled samples, or 4 s.
    const SessionReport r = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, samples(4, [](SessionSample &s, int i) {
        s.cpu = 10 * (i + 1);
        if (i < 2)
            s.gpu = 50 + i * 10;
        if (i == 1)
            s.gpuTemp = 81;
        if (i == 3)
            s.cpuTemp = 77;
        s.thermal = i;
    }));
    EXPECT_DOUBLE_EQ(r.avgCPU(), 25);
    EXPECT_EQ(r.avgGPU(), 55);
    EXPECT_EQ(r.maxTemp(), 81);
    EXPECT_EQ(r.throttledSeconds(), 4);

    // Seconds are cut off, not rounded, so 59.9 is 0:59. Minutes run on past 60, unlike
    // BoostRunner::elapsedText, which shows the same 3725 s as 1:02:05.
    const QList<std::pair<double, QString>> clocks = {
        {0, "0:00"}, {59.9, "0:59"}, {60, "1:00"}, {125.7, "2:05"}, {3725, "62:05"}};
    for (const auto &[seconds, text] : clocks)
        EXPECT_EQ(SessionReport::clock(seconds), text) << seconds;
}

class SessionStoreTest : public ::testing::Test
{
protected:
    QString folder() const { return Paths::file(QStringLiteral("reports")); }
    // Goes past SessionStore, so a test can place content or names that save() would not produce.
    // A failed assertion here ends only this helper, not the test that called it.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(folder());
        QFile f(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray json(const SessionReport &r) { return QJsonDocument(r.toJson()).toJson(QJsonDocument::Compact); }

    // Each test gets a new fixture and with it a fresh data folder, set up before the test body
    // asks Paths for a file.
    SimMac mac;
};

TEST_F(SessionStoreTest, SavesReadsNewestFirstAndDeletesByIdOnly)
{
    SessionReport older = SessionAnalysis::analyze(QStringLiteral("Old"), kStart.addDays(-1), samples(3));
    // These samples have a GPU reading and a top process but no temperature, so the comparison
    // after reading covers both present and missing values.
    SessionReport newer = SessionAnalysis::analyze(QStringLiteral("New"), kStart, samples(3, [](SessionSample &s, int) {
        s.gpu = 12.5;
        s.top = QStringLiteral("Slack");
        s.topCPU = 4;
    }));
    SessionStore::save(older);
    SessionStore::save(newer);
    QFile stored(folder() + QLatin1Char('/') + newer.id + QStringLiteral(".json"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(stored.readAll()).object();
    EXPECT_EQ(o.value(QStringLiteral("started")).toString(), QStringLiteral("2026-01-31T18:04:09Z"));
    // A missing reading is left out of the JSON altogether, not written as null.
    EXPECT_FALSE(o.value(QStringLiteral("samples")).toArray()[0].toObject().contains(QStringLiteral("cpuTemp")));

    QList<SessionReport> all = SessionStore::all();
    ASSERT_EQ(all.size(), 2);
    newer.started = kStart.addMSecs(-750); // whole seconds on disk
    EXPECT_EQ(all[0], newer);
    EXPECT_EQ(all[1].game, QStringLiteral("Old"));

    SessionStore::remove(all[1]);
    all = SessionStore::all();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].id, newer.id);
}

TEST_F(SessionStoreTest, DamagedForeignAndMisnamedFilesAreSkippedOrKept)
{
    const SessionReport good = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, samples(2));
    QJsonObject nullGpu = good.toJson();
    QJsonArray list = nullGpu.value(QStringLiteral("samples")).toArray();
    QJsonObject first = list[0].toObject();
    // An explicit null is accepted as well and read as no reading, although the store itself
    // leaves the field out.
    first.insert(QStringLiteral("gpu"), QJsonValue::Null);
    list[0] = first;
    nullGpu.insert(QStringLiteral("samples"), list);
    // A new id, so that this report can be told apart from the others made from `good`.
    nullGpu.insert(QStringLiteral("id"), QStringLiteral("11111111-2222-3333-4444-555555555555"));
    write(QStringLiteral("null-gpu.json"), QJsonDocument(nullGpu).toJson());

    QJsonObject noThermal = good.toJson();
    QJsonArray samplesNoThermal = noThermal.value(QStringLiteral("samples")).toArray();
    QJsonObject s0 = samplesNoThermal[0].toObject();
    // Unlike gpu, thermal must be present: one sample without it makes the whole report
    // unreadable.
    s0.remove(QStringLiteral("thermal"));
    samplesNoThermal[0] = s0;
    noThermal.insert(QStringLiteral("samples"), samplesNoThermal);
    write(QStringLiteral("no-thermal.json"), QJsonDocument(noThermal).toJson());
    QJsonObject noFindings = good.toJson();
    noFindings.remove(QStringLiteral("findings"));
    write(QStringLiteral("no-findings.json"), QJsonDocument(noFindings).toJson());
    // A complete report whose file is skipped for nothing but the capitals in its extension.
    write(QStringLiteral("upper.JSON"), json(good));
    // The first 40 bytes only, as if writing had stopped early.
    write(QStringLiteral("half.json"), json(good).left(40));
    QJsonObject escape = good.toJson();
    // Everything but the id is in order, and an id that is no UUID is reason enough to skip the
    // report.
    escape.insert(QStringLiteral("id"), QStringLiteral("../history"));
    write(QStringLiteral("escape.json"), QJsonDocument(escape).toJson());
    QJsonObject twin = good.toJson();
    // A proper id under a file name that does not match it. Such a report is still listed.
    twin.insert(QStringLiteral("id"), QStringLiteral("AAAAAAAA-2222-3333-4444-555555555555"));
    write(QStringLiteral("twin.json"), QJsonDocument(twin).toJson());

    const QList<SessionReport> all = SessionStore::all();
    QStringList ids;
    for (const SessionReport &r : all)
        ids << r.id;
    // Both reports start at the same moment, so their order in the list says nothing and is
    // settled here.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"11111111-2222-3333-4444-555555555555", "AAAAAAAA-2222-3333-4444-555555555555"}));
    for (const SessionReport &r : all)
        if (r.id.startsWith(QLatin1Char('1'))) {
            EXPECT_EQ(r.samples[0].gpu, std::nullopt);
        }

    // Neither file bears its report's id: deleting removes nothing.
    for (const SessionReport &r : all)
        SessionStore::remove(r);
    EXPECT_EQ(SessionStore::all().size(), 2);

    // An id that is no UUID names no file, even when made by hand.
    QFile history(Paths::file(QStringLiteral("history.json")));
    // From the reports folder, "../history" plus ".json" leads to exactly this file, so it would
    // be deleted or overwritten if the id were used unchecked.
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.write("[]");
    history.close();
    SessionReport hostile = good;
    hostile.id = QStringLiteral("../history");
    SessionStore::remove(hostile);
    SessionStore::save(hostile);
    EXPECT_TRUE(QFile::exists(Paths::file(QStringLiteral("history.json"))));
    EXPECT_FALSE(QFile::exists(Paths::file(QStringLiteral("history.json.json"))));
}

TEST_F(SessionStoreTest, ANonFiniteNumberKeepsTheReportOffDisk)
{
    SessionReport r = SessionAnalysis::analyze(QStringLiteral("Game"), kStart, samples(2));
    // JSON has no NaN, and Qt writes it as null, which would lose the value. The store therefore
    // writes no file at all for such a report.
    r.samples[1].cpu = std::nan("");
    SessionStore::save(r);
    // Also holds when the folder was never created, as a missing folder lists no files.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

} // namespace
