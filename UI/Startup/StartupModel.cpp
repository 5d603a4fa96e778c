/*
 * Lists launchd jobs and switches them in a private thread pool, while the listing and the busy
 * ids change on the main thread. A switch runs from toggle, through a question for some jobs, to
 * change, which hands the work to the pool and queues finish back; finish records the outcome and
 * lists again.
 */
#include "StartupModel.h"

#include "Maintenance/StartupItems.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"
#include "System/ZorError.h"

StartupModel::StartupModel(std::unique_ptr<PageHost> host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
}

StartupModel::~StartupModel()
{
    // Running tasks hold a bare this, so they must end before the object goes; results they have
    // queued are dropped with it.
    m_pool.waitForDone();
}

void StartupModel::load()
{
    m_pool.start([this] {
        const QList<StartupItem> items = StartupItems::list();
        QMetaObject::invokeMethod(
            this,
            [this, items] {
                // An unchanged listing emits nothing, which spares the views a refresh.
                if (items == m_items)
                    return;
                m_items = items;
                emit itemsChanged();
            },
            Qt::QueuedConnection);
    });
}

std::optional<StartupItem> StartupModel::item(const QString &id) const
{
    for (const StartupItem &i : m_items)
        if (i.id() == id)
            return i;
    return std::nullopt;
}

void StartupModel::toggle(const QString &id)
{
    if (const std::optional<StartupItem> found = item(id))
        toggle(*found);
}

void StartupModel::toggle(const StartupItem &item)
{
    if (item.scope != QLatin1String("system") || item.disabled) {
        change(item);
        return;
    }
    // The job is copied into the answer, since a new listing may replace m_items while the alert
    // is open.
    m_host->ask(
        {QStringLiteral("Turn off ") + item.label + QLatin1Char('?'),
         QStringLiteral("This is a system helper that runs for every account. Some belong to drivers, VPNs, security, "
                        "backup or boot tools, and those can stop working. You can turn it back on here at any time."),
         QStringLiteral("Turn off"), QStringLiteral("Cancel"), true},
        [this, item](bool first) {
            if (first)
                change(item);
        });
}

void StartupModel::change(const StartupItem &item)
{
    m_busy.insert(item.id());
    emit busyChanged();
    // The direction is fixed here from the item handed in, so the work and its history entry agree
    // even if a listing lands meanwhile.
    const bool enable = item.disabled;
    m_pool.start([this, item, enable] {
        std::optional<QString> error;
        // A failure travels on as text, because an exception leaving a pool task would end the
        // program.
        try {
            StartupItems::set(item, enable);
        } catch (const ZorError &e) {
            error = e.description();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(this, [this, item, enable, error] { finish(item, enable, error); },
                                  Qt::QueuedConnection);
    });
}

void StartupModel::finish(const StartupItem &item, bool enable, const std::optional<QString> &error)
{
    m_busy.remove(item.id());
    emit busyChanged();

    ChangeEntry entry;
    entry.kind = enable ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
    entry.title = QStringLiteral("Startup item: ") + item.label;
    entry.error = error;
    // Switching off reads "on" to "off" when it works, and "on" to "unchanged" when it fails.
    entry.lines = {ChangeLine{QStringLiteral("launchctl ") + item.target(),
                              enable ? QStringLiteral("off") : QStringLiteral("on"),
                              error ? QStringLiteral("unchanged") : enable ? QStringLiteral("on") : QStringLiteral("off")}};
    m_host->record(entry);
    if (error)
        m_host->toast(Toast::error(*error));
    // Runs after a failure too, so the listing shows the state found now, not the one asked for.
    load();
}

void StartupModel::openLoginItems()
{
    Workspace::openSettings(QStringLiteral("com.apple.LoginItems-Settings.extension"));
}

void StartupModel::reveal(const QString &id)
{
    if (const std::optional<StartupItem> found = item(id))
        Workspace::revealFile(SystemRoot::path(found->plist));
}

void StartupModel::waitForWork()
{
    m_pool.waitForDone();
}
