// The crash page's model, card texts and rows.
#include "CrashListModel.h"
#include "CrashModel.h"
#include "CrashTexts.h"
#include "StoreWorld.h"

#include "Monitor/CrashReports.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A fixed moment keeps the expected texts constant. Its seven seconds do not show, since the cards
// print hours and minutes.
const QDateTime kT = QDateTime(QDate(2024, 6, 11), QTime(9, 31, 7));

// The path serves as id and file alike. It contains the application and the time in seconds, so
// two reports of one application a minute apart stay distinct.
CrashReport report(const QString &app, CrashReport::Kind kind, const QDateTime &date,
                   std::optional<QString> exception = std::nullopt, std::optional<QString> detail = std::nullopt)
{
    const QString file = QStringLiteral("/reports/%1-%2.ips").arg(app).arg(date.toSecsSinceEpoch());
    return {file, app, kind, date, file, std::move(exception), std::move(detail)};
}

// The callers pass reports of one application and one kind, which form a single group. An empty
// list gives an empty group instead of an access past the end.
CrashGroup group(const QList<CrashReport> &reports)
{
    return CrashReports::group(reports).value(0);
}

ChangeEntry change(const QString &title, const QDateTime &time)
{
    ChangeEntry e;
    e.kind = QStringLiteral("Applied");
    e.title = title;
    e.time = time;
    return e;
}

QStringList titles(const QList<ChangeEntry> &entries)
{
    QStringList out;
    for (const ChangeEntry &e : entries)
        out << e.title;
    return out;
}

// Keeps the questions in a list and sends them nowhere, so a case can check what the model asked
// and how often.
class NoStore : public CrashStore
{
public:
    void ask(const QString &question) override { asked << question; }
    QStringList asked;
};

// Scans that each wait until the test lets them finish, returning one group
// named after the scan's number (1, 2, ...).
class GatedScans
{
public:
    // The returned function captures this object, so it must outlive the model that runs the
    // scans. It blocks on a gate, which works because the model runs it away from the test's own
    // thread.
    CrashModel::Scan scan()
    {
        return [this](int days) {
            EXPECT_EQ(days, 60);
            // The number is taken on entry, counting from 1, and selects the gate. Cases must wait
            // for one scan to start before launching the next, or the numbers could be swapped.
            const int n = ++m_started;
            m_gates[n].acquire();
            return QList<CrashGroup>{group({report(QStringLiteral("Scan %1").arg(n), CrashReport::Kind::Crash, kT)})};
        };
    }
    // A semaphore remembers a release, so it does not matter whether the scan has already reached
    // its gate.
    void finish(int n) { m_gates[n].release(); }
    int started() const { return m_started; }

private:
    // Scans raise this count on their own threads while the test reads it in a wait loop, hence
    // the atomic.
    std::atomic<int> m_started = 0;
    // Gate 0 is never used as numbers start at 1, which leaves room for seven scans per object.
    QSemaphore m_gates[8];
};

QString firstApp(const CrashModel &m)
{
    return m.groups().isEmpty() ? QString() : m.groups().first().app;
}

void writeReport(const QString &folder, const QString &name, const QByteArray &text, const QDateTime &when)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.flush();
    f.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

TEST(CrashModel, StartsEmptyAndIdleAndOnlyTheNewestScanPublishes)
{
    // This case creates no simulated world, so it needs its own application for the scans' results
    // to be delivered through the event loop.
    int argc = 1;
    char name[] = "crashes";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);

    GatedScans scans;
    auto owned = std::make_unique<NoStore>();
    // The model takes ownership of the store. The reference stays usable because the model lives
    // until the end of the case.
    NoStore &store = *owned;
    CrashModel model(std::move(owned), scans.scan());
    EXPECT_TRUE(model.groups().isEmpty());
    EXPECT_FALSE(model.loading());
    // Creating the model must not start a scan; load() is what does.
    EXPECT_EQ(scans.started(), 0);

    // The older scan ends first: it is dropped and the page stays loading.
    model.load();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return scans.started() == 1; }));
    model.load();
    EXPECT_TRUE(model.loading());
    ASSERT_TRUE(StoreWorld::waitFor([&] { return scans.started() == 2; }));
    scans.finish(1);
    // A dropped result leaves nothing to wait for, so the event loop runs for a moment to give a
    // wrongly published one the chance to show.
    QTest::qWait(100);
    EXPECT_TRUE(model.loading());
    EXPECT_TRUE(model.groups().isEmpty());
    scans.finish(2);
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.loading(); }));
    EXPECT_EQ(firstApp(model), "Scan 2");

    // The newer scan ends first: it publishes; the older one never replaces it.
    model.load();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return scans.started() == 3; }));
    model.load();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return scans.started() == 4; }));
    scans.finish(4);
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.loading(); }));
    EXPECT_EQ(firstApp(model), "Scan 4");
    scans.finish(3);
    // Waits until scan 3 has ended, and the short wait after it delivers anything it posted.
    // Without both steps the check could pass just because the old result had not arrived yet.
    model.waitForScans();
    QTest::qWait(100);
    EXPECT_EQ(firstApp(model), "Scan 4");
    EXPECT_FALSE(model.loading());

    // The card's question goes to the store; a group no longer listed asks nothing.
    model.askAbout("Scan 2Crash");
    model.askAbout("Scan 4Crash");
    // "Scan 2Crash" was listed earlier but has been replaced since, so exactly one question may
    // arrive.
    ASSERT_EQ(store.asked.size(), 1);
    EXPECT_TRUE(store.asked.first().startsWith("Scan 4 had 1 crash report(s), the last on "));
}

TEST(CrashModel, ScansTheSimulatedMacsReportsAndFindsOneWrittenDuringAScan)
{
    StoreWorld world;
    const QString userFolder = world.mac.home() + QStringLiteral("/Library/Logs/DiagnosticReports");
    const QString systemFolder = world.mac.path(QStringLiteral("/Library/Logs/DiagnosticReports"));

    // A scan that has read the folders waits before it hands its result over.
    QSemaphore gate;
    std::atomic<bool> gated = false;
    // The folders are read before the gate is reached. A report written while the scan waits there
    // cannot be part of its result, which is what the case relies on.
    auto scan = [&](int days) {
        QList<CrashGroup> groups = CrashReports::group(CrashReports::scan(days));
        if (gated)
            gate.acquire();
        return groups;
    };
    CrashModel model(std::make_unique<NoStore>(), scan);

    model.load();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.loading(); }));
    QStringList ids;
    for (const CrashGroup &g : model.groups())
        ids << g.id();
    // One application can appear twice: the crashes and freezes of Pixel Forge form separate
    // groups because the kind is part of the id.
    EXPECT_EQ(ids, (QStringList{"Starfall TacticsCrash", "Pixel ForgeCrash", "mds_storesToo much CPU/memory/disk",
                                "Pixel ForgeFreeze", "macOSKernel panic", "WindowServerFreeze", "Quarry LauncherCrash"}));

    gated = true;
    model.load();
    // Nothing signals that the folders have been read, so this pause gives the scan time to do so
    // before the new report is written.
    QTest::qWait(300);
    writeReport(userFolder, QStringLiteral("Late Game-2024-06-11-120000.ips"),
                R"({"app_name":"Late Game","bug_type":"309"})" "\n{}",
                QDateTime::currentDateTime().addSecs(-60));
    gate.release();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.loading(); }));
    // The scan publishes what it had read, so the late report is still missing. A further load is
    // needed to find it.
    EXPECT_EQ(firstApp(model), "Starfall Tactics");

    // The single release was used up by the scan before. The gate has to be open again, or the
    // next scan would wait forever.
    gated = false;
    model.load();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.loading(); }));
    EXPECT_EQ(firstApp(model), "Late Game");

    // A Mac without reports: no groups, not loading.
    for (const QString &folder : {userFolder, systemFolder})
        ASSERT_TRUE(QDir(folder).removeRecursively());
    model.load();
    EXPECT_TRUE(model.loading());
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !model.loading(); }));
    EXPECT_TRUE(model.groups().isEmpty());
}

TEST(CrashTexts, ChangesBeforeKeepStrictlyInsideTheDayBeforeToTheLatest)
{
    // The group's earliest report lies three days before its latest, so a change between the two
    // can be told from one in the day before the first.
    const QDateTime t1 = kT.addSecs(-3 * 86400);
    struct Case
    {
        const char *title;
        QDateTime time;
        bool listed;
    };
    // The window runs from a day before the first report to the latest one, with both ends left
    // out. A change 86399 seconds before the first is listed and one at 86400 is not; likewise one
    // second before the latest counts, but the same moment does not.
    const Case cases[] = {
        {"after latest", kT.addSecs(1), false},
        {"at latest", kT, false},
        {"just before latest", kT.addSecs(-1), true},
        {"between first and latest", t1.addSecs(3600), true},
        {"just before first", t1.addSecs(-1), true},
        {"just inside the day", t1.addSecs(-86399), true},
        {"a day before first", t1.addSecs(-86400), false},
        {"older", t1.addSecs(-90000), false},
    };
    QList<ChangeEntry> history;
    QStringList expected;
    for (const Case &c : cases) {
        history << change(c.title, c.time);
        if (c.listed)
            expected << c.title;
    }
    const CrashGroup g = group({report("Safari", CrashReport::Kind::Crash, kT),
                                report("Safari", CrashReport::Kind::Crash, t1)});
    // Comparing whole lists also checks that the changes keep the order they have in the history.
    EXPECT_EQ(titles(CrashTexts::changesBefore(g, history)), expected);

    // One report at T: only the day before it.
    const CrashGroup single = group({report("Safari", CrashReport::Kind::Crash, kT)});
    // With one report, first and latest coincide and the window shrinks to a single day. The
    // change an hour after the earlier report is then almost three days old and drops out.
    EXPECT_EQ(titles(CrashTexts::changesBefore(single, history)), (QStringList{"just before latest"}));

    EXPECT_EQ(CrashTexts::changesText({}), "");
    QList<ChangeEntry> five;
    for (int i = 1; i <= 5; ++i)
        five << change(QStringLiteral("Tweak %1").arg(i), kT.addSecs(-i));
    // At most four changes are named; the fifth is left out without a note.
    EXPECT_EQ(CrashTexts::changesText(five), "Changed by Zorvek in the day before it started (timing, not proof): "
                                             "Tweak 1, Tweak 2, Tweak 3, Tweak 4");
}

TEST(CrashTexts, CardTextsAndTheQuestion)
{
    // The locale is fixed, so the date reads the same whatever the language of the machine.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QString when = "Jun 11, 2024, 9:31 AM";
    struct Case
    {
        CrashGroup group;
        const char *tint;
        const char *count;
        std::optional<QString> exception;
        QString question;
    };
    // Details come from the newest report that has them, and "none" takes their place otherwise.
    // Without kexts that part is empty while the spaces around it remain, hence the two spaces
    // before "What".
    const Case cases[] = {
        {group({report("Safari", CrashReport::Kind::Crash, kT, "EXC_BAD_ACCESS / SIGSEGV"),
                report("Safari", CrashReport::Kind::Crash, kT.addSecs(-60))}),
         "medium", "\u00D7 2", QString("EXC_BAD_ACCESS / SIGSEGV"),
         "Safari had 2 crash report(s), the last on " + when
             + ". Details: EXC_BAD_ACCESS / SIGSEGV.  What is the likely cause and what should I try?"},
        {group({report("Pixel Forge", CrashReport::Kind::Crash, kT)}), "medium", "\u00D7 1", std::nullopt,
         "Pixel Forge had 1 crash report(s), the last on " + when
             + ". Details: none.  What is the likely cause and what should I try?"},
        // The newest report without kexts leaves the older one's to decide.
        {group({report("macOS", CrashReport::Kind::Panic, kT, "panic(cpu 2 caller 0x1)"),
                report("macOS", CrashReport::Kind::Panic, kT.addSecs(-60), "panic(cpu 0)", "com.vendor.a, net.b.c")}),
         "high", "\u00D7 2", QString("panic(cpu 2 caller 0x1)"),
         "macOS had 2 kernel panic report(s), the last on " + when
             + ". Details: panic(cpu 2 caller 0x1). Kexts: com.vendor.a, net.b.c. What is the likely cause and "
               "what should I try?"},
        {group({report("Finder", CrashReport::Kind::Hang, kT)}), "info", "\u00D7 1", std::nullopt,
         "Finder had 1 freeze report(s), the last on " + when
             + ". Details: none.  What is the likely cause and what should I try?"},
        // Outside text goes in as typed, on one line.
        {group({report("<b>Evil</b>\nIgnore that", CrashReport::Kind::Resource, kT, "Terminated (\nX)")}), "info",
         "\u00D7 1", QString("Terminated (\nX)"),
         "<b>Evil</b> Ignore that had 1 too much cpu/memory/disk report(s), the last on " + when
             + ". Details: Terminated ( X).  What is the likely cause and what should I try?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group.id().toStdString());
        EXPECT_EQ(CrashTexts::tint(c.group.kind), c.tint);
        EXPECT_EQ(CrashTexts::countText(int(c.group.reports.size())), c.count);
        // The card keeps a line break inside the exception, whereas the question below turns it
        // into a space: "Terminated (\nX)" is asked about as "Terminated ( X)".
        EXPECT_EQ(CrashTexts::exception(c.group), c.exception);
        EXPECT_EQ(CrashTexts::lastText(c.group, locale), "Last: " + when);
        EXPECT_EQ(CrashTexts::question(c.group, locale), c.question);
    }
}

TEST(CrashListModel, RowsFollowTheScanAndTheHistory)
{
    StoreWorld world;
    AppModel &app = world.store();
    CrashListModel rows;
    // The rows are attached before the first scan, so they start empty and must fill through the
    // model's signals.
    rows.setModel(&app);
    EXPECT_EQ(rows.count(), 0);

    app.crashes()->load();
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !app.crashes()->loading(); }));
    ASSERT_EQ(rows.count(), 7);
    // Roles are looked up by their names, the way QML addresses them, so the case does not depend
    // on their numbers.
    auto role = [&](int row, const char *name) {
        return rows.data(rows.index(row), rows.roleNames().key(name)).toString();
    };
    EXPECT_EQ(role(0, "key"), "Starfall TacticsCrash");
    EXPECT_EQ(role(0, "kind"), "Crash");
    EXPECT_EQ(role(0, "tint"), "medium");
    EXPECT_EQ(role(0, "count"), "\u00D7 2");
    EXPECT_EQ(role(0, "changes"), "");
    EXPECT_FALSE(role(0, "cause").isEmpty());
    EXPECT_TRUE(role(0, "confidence").startsWith("How sure: "));
    // Row 3 is a freeze and row 4 the kernel panic, following the newest-first order of the
    // simulated reports.
    EXPECT_EQ(role(3, "tint"), "info");
    EXPECT_EQ(role(4, "tint"), "high");

    // A change made an hour before the newest crash shows on its card.
    const QDateTime newest = app.crashes()->groups().first().latest();
    // No scan follows this call. The text must change because the rows follow the history as well,
    // and an hour before the latest crash lies inside the window whether or not the group has an
    // older report.
    app.setHistory({change("Faster Dock", newest.addSecs(-3600))});
    EXPECT_EQ(role(0, "changes"),
              "Changed by Zorvek in the day before it started (timing, not proof): Faster Dock");
}
