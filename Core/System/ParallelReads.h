#pragma once

#include <QList>

#include <functional>

// Independent readings of the system run side by side on a few threads of their
// own, and their results come back in the order asked for. The caller waits for
// all of them, so the serial queue it runs on still runs one job at a time.
namespace ParallelReads {

// How many readings run at once: this machine's cores, at most 8.
int width();

// Calls read(0) ... read(count - 1), at most width() at a time, and returns when
// every call has ended. The first exception a call threw is thrown again here.
void run(qsizetype count, const std::function<void(qsizetype)> &read);

// The results of read(0) ... read(count - 1), in that order.
template<typename T, typename Read>
QList<T> map(qsizetype count, const Read &read)
{
    QList<T> results(count);
    T *out = results.data();
    run(count, [&](qsizetype i) { out[i] = read(i); });
    return results;
}

} // namespace ParallelReads
