/*
 * Takes the login item through absent, registered and removed again in a temporary configuration
 * directory, checking that the autostart entry names the running program.
 */
#include "Platform/LoginItem.h"
#include "Platform/SystemRoot.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LoginItem, OutsideASimulatedMacItIsTheDesktopsAutostartEntry)
{
    int argc = 1;
    char name[] = "login item";
    char *argv[] = {name};
    // applicationFilePath() below needs a live application object.
    QCoreApplication app(argc, argv);
    QTemporaryDir config;
    // Set before the first LoginItem call, so that the entry is written under the temporary
    // directory and not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    SystemRoot::setRoot(QString());
    ASSERT_FALSE(SystemRoot::simulated());
    ASSERT_TRUE(LoginItem::autostartPath().startsWith(config.path()));

    EXPECT_FALSE(LoginItem::enabled());
    LoginItem::registerItem();
    EXPECT_TRUE(LoginItem::enabled());
    QFile entry(LoginItem::autostartPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The program by its path, quoted.
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"" + QFile::encodeName(QCoreApplication::applicationFilePath()) + "\"\n"));

    LoginItem::unregisterItem();
    EXPECT_FALSE(LoginItem::enabled());
    LoginItem::unregisterItem(); // removing what is not there is no failure
}
