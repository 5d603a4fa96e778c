/*
 * Checks that ParallelReads keeps results in order, limits how many reads run at once, finishes
 * every read despite a failure, and keeps the output of tools started side by side apart.
 */
#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include "System/ParallelReads.h"
#include "System/Shell.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

TEST(ParallelReads, ResultsInOrderAtMostWidthAtATime)
{
    EXPECT_EQ(ParallelReads::width(), std::clamp(QThread::idealThreadCount(), 1, 8));
    for (const qsizetype count : {0, 1, 3, 40}) {
        std::atomic<int> running = 0;
        std::atomic<int> most = 0;
        const QList<qsizetype> results = ParallelReads::map<qsizetype>(count, [&](qsizetype i) {
            const int now = ++running;
            // Raises most to now without a lock. A failed exchange reloads seen, so the loop ends
            // once the stored maximum is at least now.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            // Holds each read open briefly so that others can overlap with it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --running;
            return i * i;
        });
        ASSERT_EQ(results.size(), count);
        for (qsizetype i = 0; i < count; ++i)
            EXPECT_EQ(results[i], i * i);
        // With 3 reads at most 3 can overlap, however wide the machine allows.
        EXPECT_LE(most, std::min<qsizetype>(ParallelReads::width(), count));
    }
}

TEST(ParallelReads, EveryReadRunsOnceAndAFailureComesBackAfterAll)
{
    std::atomic<int> calls = 0;
    EXPECT_THROW(ParallelReads::run(30,
                                    [&](qsizetype i) {
                                        ++calls;
                                        if (i == 4)
                                            throw std::runtime_error("four");
                                    }),
                 std::runtime_error);
    // The exception from read 4 must not keep the other 29 from running.
    EXPECT_EQ(calls, 30);
}

TEST(ParallelReads, ToolRunsSideBySideKeepTheirOwnOutput)
{
    // Each child's pipes stay its own while others are started from other threads.
    SimMac mac;
    // 48 reads are far more than the greatest width of 8.
    const QList<QString> outs = ParallelReads::map<QString>(48, [](qsizetype i) {
        return Shell::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo %1").arg(i)}).out;
    });
    for (qsizetype i = 0; i < outs.size(); ++i)
        EXPECT_EQ(outs[i], QString::number(i));
}
