/*
 * Scans for cleanable categories, cleans the chosen ones and purges memory, each as a pool job
 * started from the main thread. A job works on copied values and hands its result back through a
 * queued call to published(), cleaned() or purged(), so members change only on the main thread. A
 * finished clean starts a new scan, which refreshes the categories the totals are computed from.
 * The busy flags and the selection change through setters that signal only real changes.
 */
#include "CleanerModel.h"

#include "CleanerTexts.h"

#include "Monitor/SystemSampler.h"
#include "System/ByteCount.h"
#include "System/Shell.h"
#include "System/ZorError.h"

CleanerModel::CleanerModel(std::unique_ptr<PageHost> host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    // Byte totals are computed on demand from both the categories and the selection, so a change
    // to either must announce them. The headline depends on the scanning flag and the total, not
    // on the selection.
    connect(this, &CleanerModel::categoriesChanged, this, &CleanerModel::bytesChanged);
    connect(this, &CleanerModel::selectedChanged, this, &CleanerModel::bytesChanged);
    connect(this, &CleanerModel::categoriesChanged, this, &CleanerModel::headlineChanged);
    connect(this, &CleanerModel::scanningChanged, this, &CleanerModel::headlineChanged);
    connect(&m_host->sampler(), &SystemSampler::changed, this, &CleanerModel::memoryChanged);
}

CleanerModel::~CleanerModel()
{
    // The running jobs capture this, so destruction blocks until they have finished.
    m_pool.waitForDone();
}

qint64 CleanerModel::selectedBytes() const
{
    qint64 sum = 0;
    for (const CleanCategory &c : m_categories)
        if (m_selected.contains(c.id))
            sum += c.bytes;
    return sum;
}

qint64 CleanerModel::totalBytes() const
{
    qint64 sum = 0;
    for (const CleanCategory &c : m_categories)
        sum += c.bytes;
    return sum;
}

QString CleanerModel::selectedText() const
{
    return ByteCount::fileText(selectedBytes());
}

QString CleanerModel::cleanLabel() const
{
    return CleanerTexts::cleanLabel(selectedBytes());
}

double CleanerModel::selectedShare() const
{
    return CleanerTexts::share(selectedBytes(), totalBytes());
}

QString CleanerModel::headline() const
{
    return CleanerTexts::headline(m_scanning, totalBytes());
}

QString CleanerModel::summary() const
{
    return m_lastResult.value_or(CleanerTexts::hint());
}

QString CleanerModel::memoryLine() const
{
    const SystemSnapshot snapshot = m_host->sampler().snapshot();
    return CleanerTexts::memoryLine(snapshot.memoryUsedGB, snapshot.memoryTotalGB);
}

void CleanerModel::scan()
{
    setScanning(true);
    m_pool.start([this] {
        const QList<CleanCategory> categories = Cleaner::scan();
        QMetaObject::invokeMethod(this, [this, categories] { published(categories); }, Qt::QueuedConnection);
    });
}

void CleanerModel::published(const QList<CleanCategory> &categories)
{
    m_categories = categories;
    emit categoriesChanged();
    // An existing selection survives a rescan, even if some of its ids no longer match a category.
    // With nothing selected, a recommended category of 0 bytes stays unselected, while one of 10
    // bytes is picked.
    if (m_selected.isEmpty()) {
        QSet<QString> ids;
        for (const CleanCategory &c : m_categories)
            if (c.recommended && c.bytes > 0)
                ids.insert(c.id);
        setSelected(ids);
    }
    setScanning(false);
}

void CleanerModel::clean()
{
    QList<CleanCategory> targets;
    // The test is on items, not bytes, so a selected category whose items add up to 0 bytes is
    // still cleaned.
    for (const CleanCategory &c : m_categories)
        if (m_selected.contains(c.id) && !c.items.isEmpty())
            targets << c;
    if (targets.isEmpty())
        return;
    setCleaning(true);
    m_pool.start([this, targets] {
        const Cleaner::CleanResult result = Cleaner::clean(targets);
        QMetaObject::invokeMethod(this, [this, targets, result] { cleaned(targets, result); }, Qt::QueuedConnection);
    });
}

void CleanerModel::cleaned(const QList<CleanCategory> &cleaned, const Cleaner::CleanResult &result)
{
    setCleaning(false);
    m_lastResult = CleanerTexts::result(result);
    emit lastResultChanged();

    ChangeEntry entry;
    entry.kind = QStringLiteral("Cleaned");
    entry.title = QStringLiteral("Cleaner");
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        const CleanCategory &c = cleaned[i];
        // Outcomes are matched to categories by position, so this list must keep the order given
        // to Cleaner::clean(). The size shown is the one from the scan before the clean.
        entry.lines.append({c.title, ByteCount::fileText(c.bytes), CleanerTexts::outcome(result.categories.value(i))});
    }
    m_host->record(entry);
    m_host->toast(Toast::plain(CleanerTexts::cleanedToast(result.bytes)));
    scan();
}

void CleanerModel::freeMemory()
{
    setPurging(true);
    const double before = m_host->sampler().snapshot().memoryUsedGB;
    m_pool.start([this, before] {
        std::optional<QString> error;
        // The error is caught inside the job and carried back as a value, because an exception
        // must not leave a pool thread's function.
        try {
            Shell::runAsAdmin({Command{{QStringLiteral("/usr/sbin/purge")}, true, false, false}});
        } catch (const ZorError &e) {
            error = e.message();
        }
        const double after = SystemSampler::memoryUsedGB();
        QMetaObject::invokeMethod(this, [this, before, after, error] { purged(before, after, error); },
                                  Qt::QueuedConnection);
    });
}

void CleanerModel::purged(double before, double after, const std::optional<QString> &error)
{
    setPurging(false);
    // A failed purge shows only its error; no history entry is recorded and both readings are
    // dropped.
    if (error) {
        m_host->toast(Toast::error(*error));
        return;
    }
    ChangeEntry entry;
    entry.kind = QStringLiteral("Ran");
    entry.title = QStringLiteral("Free inactive memory");
    entry.lines.append({QStringLiteral("Memory in use"), CleanerTexts::memoryReading(before),
                        CleanerTexts::memoryReading(after)});
    m_host->record(entry);
    m_host->toast(Toast::plain(CleanerTexts::purgedToast(before, after)));
}

void CleanerModel::toggle(const QString &id)
{
    // Works on a copy, because setSelected() compares against the old set and would stay silent if
    // m_selected had already been edited. With {a, b}, toggling a gives {b}, and toggling it again
    // restores {a, b}.
    QSet<QString> ids = m_selected;
    if (!ids.remove(id))
        ids.insert(id);
    setSelected(ids);
}

void CleanerModel::setSelected(const QSet<QString> &ids)
{
    if (ids == m_selected)
        return;
    m_selected = ids;
    emit selectedChanged();
}

void CleanerModel::setScanning(bool on)
{
    if (on == m_scanning)
        return;
    m_scanning = on;
    emit scanningChanged();
}

void CleanerModel::setCleaning(bool on)
{
    if (on == m_cleaning)
        return;
    m_cleaning = on;
    emit cleaningChanged();
}

void CleanerModel::setPurging(bool on)
{
    if (on == m_purging)
        return;
    m_purging = on;
    emit purgingChanged();
}
