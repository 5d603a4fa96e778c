/*
 * Holds the active network service, its DNS servers and the speed-test results, and does the slow
 * work on m_pool. Jobs use values captured when they start and read no member but m_closing; they
 * post their outcome back as queued calls, so the other state changes only on this object's
 * thread. The benchmarking and busy flags go up before a job starts and come down in such a call.
 * After a switch the servers are read back from the system.
 */
#include "NetworkModel.h"

#include "Maintenance/NetworkTools.h"
#include "System/Shell.h"
#include "System/ZorError.h"

#include <QSet>

namespace {

// Runs administrator commands; their error's text, or nothing when they succeeded.
std::optional<QString> runAsAdmin(const QList<Command> &commands)
{
    // This runs inside pool jobs, which an exception must not leave, so failures become text for
    // the toast.
    try {
        Shell::runAsAdmin(commands);
    } catch (const ZorError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}

QString serversText(const QStringList &servers)
{
    return servers.isEmpty() ? QStringLiteral("Automatic") : servers.join(QStringLiteral(", "));
}

} // namespace

NetworkModel::NetworkModel(std::unique_ptr<PageHost> host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
}

NetworkModel::~NetworkModel()
{
    // Set before the wait, so a speed test stops before its next provider; the one under test is
    // still waited for. The wait itself is needed because jobs hold a pointer to this object.
    m_closing = true;
    m_pool.waitForDone();
}

std::optional<DNSProvider> NetworkModel::currentProvider(const QStringList &dns)
{
    // Comparing as sets ignores order and repeats, so "A, B" matches "B, A".
    const QSet<QString> set(dns.begin(), dns.end());
    for (const DNSProvider &p : NetworkTools::providers()) {
        // A provider without servers stands for the automatic setting and matches only an empty
        // list.
        if (p.servers.isEmpty()) {
            if (dns.isEmpty())
                return p;
            continue;
        }
        // Sharing the first server is enough: a provider with "A, B" also matches "A, C". The
        // first provider in table order that fits wins.
        if (QSet<QString>(p.servers.begin(), p.servers.end()) == set
            || (!dns.isEmpty() && p.servers.first() == dns.first()))
            return p;
    }
    return std::nullopt;
}

QString NetworkModel::serviceText() const
{
    return m_service.value_or(QStringLiteral("Not connected"));
}

QString NetworkModel::deviceText() const
{
    return m_device.value_or(QStringLiteral("—"));
}

QString NetworkModel::dnsText() const
{
    return m_dns.isEmpty() ? QStringLiteral("Automatic (router)") : m_dns.join(QStringLiteral(", "));
}

QString NetworkModel::providerText() const
{
    const std::optional<DNSProvider> current = currentProvider();
    return current ? current->name : QStringLiteral("Custom");
}

QString NetworkModel::footnote() const
{
    return QStringLiteral("Switching DNS needs your password and applies to ")
           + m_service.value_or(QStringLiteral("the active connection"))
           + QStringLiteral(" only. Automatic puts back what your router hands out.");
}

QString NetworkModel::testButtonText() const
{
    return m_results.isEmpty() ? QStringLiteral("Run test") : QStringLiteral("Run again");
}

void NetworkModel::setBenchmarking(bool on)
{
    // Announces real changes only, so setting the same value twice emits one signal at most.
    if (on == m_benchmarking)
        return;
    m_benchmarking = on;
    emit benchmarkingChanged();
}

void NetworkModel::setBusy(bool on)
{
    if (on == m_busy)
        return;
    m_busy = on;
    emit busyChanged();
}

void NetworkModel::setDns(const QStringList &dns)
{
    if (dns == m_dns)
        return;
    m_dns = dns;
    emit dnsChanged();
}

void NetworkModel::load()
{
    m_pool.start([this] {
        const std::optional<NetworkTools::ActiveService> active = NetworkTools::activeService();
        // With no active service there is nothing to ask about, and the empty list clears the old
        // servers.
        const QStringList dns = active ? NetworkTools::dnsServers(active->service) : QStringList();
        QMetaObject::invokeMethod(
            this,
            [this, active, dns] {
                const std::optional<QString> service = active ? std::optional(active->service) : std::nullopt;
                const std::optional<QString> device = active ? std::optional(active->device) : std::nullopt;
                // Both values are stored before the single signal, so a listener never sees the
                // new service with the old device.
                if (service != m_service || device != m_device) {
                    m_service = service;
                    m_device = device;
                    emit serviceChanged();
                }
                setDns(dns);
            },
            Qt::QueuedConnection);
    });
}

void NetworkModel::benchmark()
{
    setBenchmarking(true);
    // Old results go at once, and new ones then appear one by one as each provider has been timed.
    m_results.clear();
    emit resultsChanged();
    m_pool.start([this] {
        for (const DNSProvider &provider : NetworkTools::providers()) {
            if (m_closing)
                break;
            const std::optional<double> ms = NetworkTools::benchmark(provider);
            QMetaObject::invokeMethod(
                this,
                [this, provider, ms] {
                    m_results.append({provider, ms});
                    emit resultsChanged();
                },
                Qt::QueuedConnection);
        }
        // Queued calls from one thread arrive in the order they were posted, so the flag drops
        // after the last result is in.
        QMetaObject::invokeMethod(this, [this] { setBenchmarking(false); }, Qt::QueuedConnection);
    });
}

void NetworkModel::use(const QString &providerId)
{
    // An id that matches no provider does nothing.
    for (const DNSProvider &p : NetworkTools::providers())
        if (p.id == providerId)
            use(p);
}

void NetworkModel::use(const DNSProvider &provider)
{
    if (!m_service) {
        m_host->toast(Toast::error(QStringLiteral("No active network connection found.")));
        return;
    }
    setBusy(true);
    // Copied now, because a load() finishing in the meantime may change the members, while the
    // record must name the service and servers the switch began with.
    const QStringList before = m_dns;
    const QString service = *m_service;
    m_pool.start([this, provider, service, before] {
        QList<Command> commands{NetworkTools::setDNSCommand(service, provider)};
        // The flush comes after the change, so answers cached from the old servers are dropped
        // once the new ones are set.
        commands << NetworkTools::flushCommands();
        const std::optional<QString> error = runAsAdmin(commands);
        // Read back even after an error, so the page and the record show what is in force and not
        // what was asked for.
        const QStringList after = NetworkTools::dnsServers(service);
        QMetaObject::invokeMethod(
            this, [this, provider, service, before, after, error] { switched(provider, service, before, after, error); },
            Qt::QueuedConnection);
    });
}

void NetworkModel::switched(const DNSProvider &provider, const QString &service, const QStringList &before,
                            const QStringList &after, const std::optional<QString> &error)
{
    setBusy(false);
    setDns(after);
    // An entry is recorded whether or not the commands succeeded; its error field tells the two
    // apart.
    ChangeEntry entry;
    entry.kind = QStringLiteral("Applied");
    entry.title = QStringLiteral("DNS: ") + provider.name;
    entry.error = error;
    entry.lines = {ChangeLine{QStringLiteral("DNS for ") + service, serversText(before), serversText(after)}};
    m_host->record(entry);
    m_host->toast(error ? Toast::error(*error)
                          : Toast::plain(QStringLiteral("DNS set to %1 for %2.").arg(provider.name, service)));
}

void NetworkModel::flush()
{
    setBusy(true);
    m_pool.start([this] {
        const std::optional<QString> error = runAsAdmin(NetworkTools::flushCommands());
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                setBusy(false);
                m_host->toast(error ? Toast::error(*error) : Toast::plain(QStringLiteral("DNS cache flushed.")));
            },
            Qt::QueuedConnection);
    });
}

void NetworkModel::waitForWork()
{
    // Waits for the jobs only. Their queued results arrive when the event loop next runs, so the
    // members may still hold old values on return.
    m_pool.waitForDone();
}
