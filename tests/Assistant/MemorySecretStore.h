/*
 * Stands in for the desktop's secret service with maps keyed by the pair of service and account.
 * Code under test goes through read, write and remove, while the other methods let a test plant,
 * inspect or break things without adding to the read count. One mutex covers all the state, so
 * calls may come from several threads.
 */
#pragma once

#include "Platform/SecretStore.h"

#include <QMap>
#include <QMutex>
#include <QPair>

// A secret store in memory, for tests that do not need the desktop session's.
class MemorySecretStore : public SecretStore
{
public:
    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        QMutexLocker lock(&m_lock);
        // Counted before the lookup, so a miss counts as a read too.
        ++m_reads;
        const auto it = m_items.constFind({service, account});
        // A stored but empty secret comes back as an empty array, distinct from the nullopt of a
        // missing one.
        return it == m_items.cend() ? std::nullopt : std::optional<QByteArray>(*it);
    }

    bool write(const QString &service, const QString &account, const QString &label, const QByteArray &secret) override
    {
        QMutexLocker lock(&m_lock);
        // Checked before anything changes, so a refused write leaves the old secret and label in
        // place.
        if (m_failing)
            return false;
        m_items[{service, account}] = secret;
        m_labels[{service, account}] = label;
        return true;
    }

    bool remove(const QString &service, const QString &account) override
    {
        QMutexLocker lock(&m_lock);
        if (m_failing)
            return false;
        m_items.remove({service, account});
        // Removing a pair that is not there also reports success.
        return true;
    }

    // What another program would do to the store behind our back.
    void put(const QString &service, const QString &account, const QByteArray &secret)
    {
        QMutexLocker lock(&m_lock);
        // Ignores m_failing and sets no label.
        m_items[{service, account}] = secret;
    }
    void erase(const QString &service, const QString &account)
    {
        QMutexLocker lock(&m_lock);
        m_items.remove({service, account});
    }
    std::optional<QByteArray> item(const QString &service, const QString &account) const
    {
        QMutexLocker lock(&m_lock);
        const auto it = m_items.constFind({service, account});
        return it == m_items.cend() ? std::nullopt : std::optional<QByteArray>(*it);
    }
    QString label(const QString &service, const QString &account) const
    {
        QMutexLocker lock(&m_lock);
        // Gives an empty string for a pair that write() never stored.
        return m_labels.value({service, account});
    }
    qsizetype size() const
    {
        QMutexLocker lock(&m_lock);
        return m_items.size();
    }
    int reads() const
    {
        QMutexLocker lock(&m_lock);
        return m_reads;
    }
    // Every write and delete fails, as a locked or absent keyring does.
    void setFailing(bool failing)
    {
        QMutexLocker lock(&m_lock);
        m_failing = failing;
    }

private:
    // Mutable because the const readers have to lock it as well.
    mutable QMutex m_lock;
    QMap<QPair<QString, QString>, QByteArray> m_items;
    QMap<QPair<QString, QString>, QString> m_labels;
    int m_reads = 0;
    bool m_failing = false;
};
