/*
 * Shares a range of indexes among the calling thread and a few helpers through one atomic counter.
 * Since each index is handed out once, `read` is called concurrently but never twice for the same
 * index.
 */
#include "System/ParallelReads.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ParallelReads {

int width()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

void run(qsizetype count, const std::function<void(qsizetype)> &read)
{
    std::atomic<qsizetype> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        for (qsizetype i = next++; i < count; i = next++) {
            try {
                read(i);
            } catch (...) {
                // Only the first exception is kept; the remaining indexes are still read.
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    {
        // The caller takes a share of the work; the helpers are joined when they go.
        std::vector<std::jthread> helpers;
        // The caller is one of the workers: width 8 and count 3 start two helpers, and count 0
        // starts none.
        const qsizetype wanted = std::min<qsizetype>(width(), count) - 1;
        for (qsizetype i = 0; i < wanted; ++i) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error &) {
                break; // fewer threads; the others share the work
            }
        }
        work();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ParallelReads
