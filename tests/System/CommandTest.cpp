/*
 * Checks the shell line that a Command produces and which of its fields count for equality and
 * hashing.
 */
#include "System/Command.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(Command, LineQuotesEveryArgument)
{
    // A single quote inside an argument closes the quoting, adds an escaped quote and opens it
    // again.
    Command c{{"/usr/bin/defaults", "write", "com.apple.dock", "it's"}};
    EXPECT_EQ(c.line().toStdString(), R"('/usr/bin/defaults' 'write' 'com.apple.dock' 'it'\''s')");
    c.ignoreFailure = true;
    EXPECT_EQ(c.line().toStdString(), R"(('/usr/bin/defaults' 'write' 'com.apple.dock' 'it'\''s' || true))");
}

TEST(Command, AdminAndRestartDoNotShowInTheLine)
{
    const Command plain{{"/usr/bin/killall", "Dock"}};
    const Command flagged{{"/usr/bin/killall", "Dock"}, true, false, true};
    EXPECT_EQ(plain.line(), flagged.line());
}

TEST(Command, EqualityAndHashUseAllFields)
{
    const Command a{{"/bin/sh", "-c", "true"}};
    Command b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.isRestart = true;
    EXPECT_NE(a, b);
    Command c = a;
    c.args.last() = "false";
    EXPECT_NE(a, c);
    // The second a is a duplicate, so four entries leave three.
    QSet<Command> set{a, b, c, a};
    EXPECT_EQ(set.size(), 3);
}
