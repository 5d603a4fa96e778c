#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

// A DNS server on 127.0.0.1 for one test: answers each name's question after that
// name's delay, with that name's response code (0, no error, unless given: 2 is
// SERVFAIL, 5 REFUSED), never answers names it has no delay for, and notes every
// name asked.
class LoopbackDns
{
public:
    explicit LoopbackDns(QHash<QString, int> delays, QHash<QString, int> codes = {});
    ~LoopbackDns();
    LoopbackDns(const LoopbackDns &) = delete;
    LoopbackDns &operator=(const LoopbackDns &) = delete;

    // Where the simulated Mac's dig forwards to ("127.0.0.1:<port>").
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QStringList asked() const;

private:
    void serve();

    QHash<QString, int> m_delays;
    QHash<QString, int> m_codes;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    QStringList m_asked;
    std::thread m_thread;
};
