#include "Platform/SessionBus.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The assistant's tests run Qt event loops (network replies, the Keychain's jobs).
int main(int argc, char **argv)
{
    SessionBus::settle();
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
