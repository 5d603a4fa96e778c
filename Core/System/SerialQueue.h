#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A named serial queue: one worker thread running submitted tasks one after
// another, in submission order. Tasks must not throw.
class SerialQueue
{
public:
    explicit SerialQueue(const QString &label);
    // Runs the tasks still queued, then ends the worker.
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    QString label() const { return m_label; }

    void async(std::function<void()> task);

    // Blocks until every task submitted so far has finished.
    void wait();

private:
    void work();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};
