#include "Platform/SessionBus.h"

#include <gtest/gtest.h>

// Every test process settles its session bus first, as the program does: without
// one, no D-Bus library starts a bus on a test's X display that would outlive it.
int main(int argc, char **argv)
{
    SessionBus::settle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
