/*
 * Loads crash groups on a thread pool and publishes them through a queued call, then answers
 * lookups by group id. Each load takes a new number, and only the result bearing the latest number
 * is accepted.
 */
#include "CrashModel.h"

#include "Monitor/CrashReports.h"
#include "Platform/Workspace.h"

#include "CrashTexts.h"

namespace {

QList<CrashGroup> scanReports(int days)
{
    return CrashReports::group(CrashReports::scan(days));
}

} // namespace

CrashModel::CrashModel(std::unique_ptr<CrashStore> store, QObject *parent)
    : CrashModel(std::move(store), scanReports, parent)
{
}

CrashModel::CrashModel(std::unique_ptr<CrashStore> store, Scan scan, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_scan(std::move(scan))
{
}

CrashModel::~CrashModel() = default;

void CrashModel::load()
{
    // If a second load starts before the first reports back, result 1 meets a last number of 2 and
    // is dropped. Loading then stays on until result 2 arrives.
    const int scan = ++m_lastScan;
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    // The scan function is copied into the task and runs off the object's thread.
    m_pool.start([this, scan, run = m_scan] {
        QList<CrashGroup> groups = run(kDays);
        QMetaObject::invokeMethod(
            this, [this, scan, groups = std::move(groups)] { publish(scan, groups); }, Qt::QueuedConnection);
    });
}

void CrashModel::publish(int scan, const QList<CrashGroup> &groups)
{
    // An older scan may have read the folders before a newer one: it never
    // replaces what the newer one finds.
    if (scan != m_lastScan)
        return;
    if (groups != m_groups) {
        m_groups = groups;
        emit groupsChanged();
    }
    m_loading = false;
    emit loadingChanged();
}

// The pointer leads into the stored list, so it must not be kept past the next publish.
const CrashGroup *CrashModel::group(const QString &id) const
{
    for (const CrashGroup &g : m_groups)
        if (g.id() == id)
            return &g;
    return nullptr;
}

void CrashModel::showReport(const QString &groupId)
{
    const CrashGroup *g = group(groupId);
    if (g && !g->reports.isEmpty())
        Workspace::revealFile(g->reports.first().file);
}

void CrashModel::askAbout(const QString &groupId)
{
    if (const CrashGroup *g = group(groupId))
        m_store->ask(CrashTexts::question(*g));
}

void CrashModel::waitForScans()
{
    // Waits for the scans only: their results are still queued until the event loop delivers them.
    m_pool.waitForDone();
}
