/*
 * Checks that queued tasks run one after another, in order, on a single thread that carries the
 * queue's label, and that destroying the queue first runs what is left.
 */
#include "System/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <set>
#include <vector>

TEST(SerialQueue, RunsTasksInOrderOnOneNamedThread)
{
    std::vector<int> order;
    std::set<pthread_t> threads;
    char name[16] = {};
    {
        SerialQueue queue(QStringLiteral("zorvek.test"));
        EXPECT_EQ(queue.label(), "zorvek.test");
        for (int i = 0; i < 100; ++i)
            queue.async([&, i] {
                order.push_back(i);
                threads.insert(pthread_self());
                pthread_getname_np(pthread_self(), name, sizeof name);
            });
        // The tasks write to plain containers without a lock, so the test may look at them only
        // after this returns.
        queue.wait();
        EXPECT_EQ(order.size(), 100u);
    }
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_STREQ(name, "zorvek.test");
}

TEST(SerialQueue, EndingRunsWhatIsStillQueued)
{
    // Declared outside the block so that it outlives the tasks the destructor still runs.
    std::atomic<int> done = 0;
    {
        SerialQueue queue(QStringLiteral("zorvek.end"));
        for (int i = 0; i < 50; ++i)
            queue.async([&] { ++done; });
    }
    EXPECT_EQ(done, 50);
}
