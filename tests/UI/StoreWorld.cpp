/*
 * Runs a store on a simulated Mac with a clock that the test moves by hand. The constructor writes
 * the catalog and fills in the services; the store is created by the first call that needs it, so
 * services must be changed before then. run() takes a batch from item ids to its errors, then
 * settles the work that follows.
 */
#include "StoreWorld.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

void FakeTimers::after(int ms, QObject *context, std::function<void()> task)
{
    m_timers.push_back({m_now + ms, context, std::move(task)});
}

// Runs what falls due in time order, moving the clock to each due time. A task may add timers:
// from 0, one due at 100 that asks for 50 more also gets its second run, at 150, within
// advance(200).
void FakeTimers::advance(int ms)
{
    const qint64 until = m_now + ms;
    for (;;) {
        // Of several timers due together the first one found wins, so they run in the order they
        // were added.
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const Timer &a, const Timer &b) { return a.due < b.due; });
        if (next == m_timers.end() || next->due > until)
            break;
        // Copied and removed before it runs, because the task may add timers and so invalidate the
        // iterator.
        const Timer t = *next;
        m_timers.erase(next);
        m_now = t.due;
        // A timer whose context is null is dropped without running.
        if (t.context)
            t.task();
    }
    m_now = until;
}

StoreWorld::StoreWorld(const QByteArray &catalog, const QString &machine)
    : mac(machine)
{
    if (!catalog.isEmpty()) {
        const QString path = mac.tempDir() + QStringLiteral("/tweaks.json");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed, and so flushed, at the end of this block, before any store reads it.
        f.write(catalog);
        qputenv("ZORVEK_CATALOG", path.toLocal8Bit());
    } else {
        qunsetenv("ZORVEK_CATALOG");
    }
    services = AppModel::Services::system();
    services.readHardware = [] { return HardwareDetails(); };
    services.runHealth = [](const SystemProfile &, const HardwareDetails &, double) { return HealthReport(); };
    services.after = [this](int ms, QObject *context, std::function<void()> task) {
        timers.after(ms, context, std::move(task));
    };
}

AppModel &StoreWorld::build()
{
    if (!m_store)
        m_store = std::make_unique<AppModel>(services);
    return *m_store;
}

AppModel &StoreWorld::store()
{
    AppModel &s = build();
    EXPECT_TRUE(waitFor([&] { return !s.loading(); }));
    return s;
}

void StoreWorld::removeGames(SimMac &mac)
{
    for (const QString &folder : {mac.path(QStringLiteral("/Applications")), mac.home() + QStringLiteral("/Applications")}) {
        // The bundles are collected first and deleted afterwards, so the folders do not change
        // under the iterator.
        QDirIterator bundles(folder, {QStringLiteral("*.app")}, QDir::Dirs, QDirIterator::Subdirectories);
        QStringList found;
        while (bundles.hasNext())
            found << bundles.next();
        for (const QString &b : found)
            QDir(b).removeRecursively();
    }
    QDir(mac.home() + QStringLiteral("/Library/Application Support/Steam")).removeRecursively();
}

// Runs the event loop while waiting, so queued results can arrive. Gives false after 20 seconds.
bool StoreWorld::waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 20000);
}

AppModel::Errors StoreWorld::run(const QStringList &ids, bool apply)
{
    QList<TweakItem> items;
    for (const QString &id : ids)
        items << item(id);
    // Empty until the batch reports back, which keeps "not finished" apart from "finished without
    // errors".
    std::optional<AppModel::Errors> errors;
    store().perform(items, apply, [&](const AppModel::Errors &e) { errors = e; });
    EXPECT_TRUE(waitFor([&] { return errors.has_value(); }));
    settle();
    return errors.value_or(AppModel::Errors());
}

void StoreWorld::settle()
{
    // A batch's completion queues a refresh, so two rounds reach the last one.
    for (int round = 0; round < 2; ++round) {
        build().waitForEngine();
        QCoreApplication::processEvents();
    }
}

TweakItem StoreWorld::item(const QString &id)
{
    for (const TweakItem &i : store().items())
        if (i.id() == id)
            return i;
    // An unknown id fails the test but still returns a default item, so the caller goes on.
    ADD_FAILURE() << "no item " << id.toStdString();
    return {};
}

// Gives an empty text both without a toast and without a store, and never builds one.
QString StoreWorld::toastText() const
{
    return m_store && m_store->toast() ? m_store->toast()->text : QString();
}
