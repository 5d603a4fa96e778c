/*
 * Runs tasks one by one on a single worker thread. async() and the destructor change the shared
 * state under m_mutex and signal m_wake; the worker signals m_idle when nothing is left, which
 * releases wait().
 */
#include "System/SerialQueue.h"

#include <pthread.h>

SerialQueue::SerialQueue(const QString &label)
    : m_label(label)
{
    // Started in the body, once the members that work() uses have been constructed.
    m_thread = std::thread([this] { work(); });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

// Must not be called from a task: m_running stays true until that task returns, so the wait would
// never end.
void SerialQueue::wait()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_tasks.empty() && !m_running; });
}

void SerialQueue::work()
{
    // Thread names are limited to 15 bytes; the labels in use fit.
    ::pthread_setname_np(::pthread_self(), m_label.toUtf8().left(15).constData());
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // Reached with an empty queue only when stopping, so tasks queued before the destructor
        // still run.
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_running = true;
        // The task runs unlocked, so it can call async() itself and other threads can keep
        // submitting.
        lock.unlock();
        task();
        lock.lock();
        m_running = false;
        if (m_tasks.empty())
            m_idle.notify_all();
    }
}
