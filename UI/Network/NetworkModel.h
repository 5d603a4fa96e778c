#pragma once

#include "PageHost.h"

#include "Maintenance/DNSProvider.h"
#include "Maintenance/DNSResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>
#include <optional>

// The Network page's model: the connection in use and its DNS servers, the DNS
// speed test's results, and the switch to a provider and the cache flush behind
// the administrator prompt. Nothing is read until the page asks. The tools run
// in the background and their results land on the main thread. Reaches the store
// through its PageHost.
class NetworkModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant service READ serviceValue NOTIFY serviceChanged)
    Q_PROPERTY(QVariant device READ deviceValue NOTIFY serviceChanged)
    Q_PROPERTY(QStringList dns READ dns NOTIFY dnsChanged)
    Q_PROPERTY(bool benchmarking READ benchmarking NOTIFY benchmarkingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString serviceText READ serviceText NOTIFY serviceChanged)
    Q_PROPERTY(QString deviceText READ deviceText NOTIFY serviceChanged)
    Q_PROPERTY(QString dnsText READ dnsText NOTIFY dnsChanged)
    Q_PROPERTY(QString providerText READ providerText NOTIFY dnsChanged)
    Q_PROPERTY(QString footnote READ footnote NOTIFY serviceChanged)
    Q_PROPERTY(QString testButtonText READ testButtonText NOTIFY resultsChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the network model.")

public:
    explicit NetworkModel(std::unique_ptr<PageHost> host, QObject *parent = nullptr);
    ~NetworkModel() override;

    // The active network service and its interface; absent until loaded, and
    // when there is no connection.
    const std::optional<QString> &service() const { return m_service; }
    const std::optional<QString> &device() const { return m_device; }
    QVariant serviceValue() const { return m_service ? QVariant(*m_service) : QVariant(); }
    QVariant deviceValue() const { return m_device ? QVariant(*m_device) : QVariant(); }
    Q_SIGNAL void serviceChanged();

    // The service's DNS servers; empty: the router's are used.
    QStringList dns() const { return m_dns; }
    Q_SIGNAL void dnsChanged();

    // The speed test's results so far, in the providers' order.
    const QList<DNSResult> &results() const { return m_results; }
    Q_SIGNAL void resultsChanged();

    bool benchmarking() const { return m_benchmarking; }
    Q_SIGNAL void benchmarkingChanged();
    // A switch or a flush runs.
    bool busy() const { return m_busy; }
    Q_SIGNAL void busyChanged();

    // The provider whose servers are set now, if any.
    std::optional<DNSProvider> currentProvider() const { return currentProvider(m_dns); }
    // The first provider, in table order, that the servers match: the router's
    // for none; otherwise the same set of servers, or the same first server.
    static std::optional<DNSProvider> currentProvider(const QStringList &dns);

    // The connection card's and the footnote's texts.
    QString serviceText() const;
    QString deviceText() const;
    QString dnsText() const;
    QString providerText() const;
    QString footnote() const;
    QString testButtonText() const;

    // Reads the connection in use and its DNS servers.
    Q_INVOKABLE void load();
    // Times every provider, one after another; each result is added as it comes.
    Q_INVOKABLE void benchmark();
    // Switches the service's DNS servers to the provider and flushes the cache,
    // behind one administrator prompt; the switch is recorded in the history.
    void use(const DNSProvider &provider);
    Q_INVOKABLE void use(const QString &providerId);
    // Flushes the DNS cache behind the administrator prompt.
    Q_INVOKABLE void flush();

    // Blocks until the background work asked for so far is done; its results
    // are then queued for the main thread (tests).
    void waitForWork();

private:
    void setBenchmarking(bool on);
    void setBusy(bool on);
    void setDns(const QStringList &dns);
    void switched(const DNSProvider &provider, const QString &service, const QStringList &before,
                  const QStringList &after, const std::optional<QString> &error);

    std::unique_ptr<PageHost> m_host;
    std::optional<QString> m_service;
    std::optional<QString> m_device;
    QStringList m_dns;
    QList<DNSResult> m_results;
    bool m_benchmarking = false;
    bool m_busy = false;
    std::atomic<bool> m_closing{false};
    // Last, so that its work ends while everything above still exists.
    QThreadPool m_pool;
};
