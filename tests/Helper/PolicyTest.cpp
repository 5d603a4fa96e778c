#include "CommandPolicy.h"
#include "Platform/HelperMessage.h"

#include <gtest/gtest.h>

TEST(CommandPolicy, OnlyTheProgramsOwnAdministratorCommandsAreHandled)
{
    struct Case
    {
        QStringList args;
        bool allowed;
    };
    const QList<Case> cases = {
        {{"/usr/bin/pmset", "-a", "displaysleep", "15"}, true},
        {{"/usr/bin/pmset", "-b", "lowpowermode", "0"}, true},
        {{"/usr/bin/pmset", "-a", "displaysleep", "15", "sleep", "0"}, false},
        {{"/usr/bin/pmset", "-g"}, false},
        {{"/usr/bin/pmset", "-a", "displaysleep", "fifteen"}, false},
        {{"/usr/bin/pmset", "schedule", "wake", "now"}, false},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=524288"}, true},
        {{"/usr/sbin/sysctl", "-w", "debug.lowpri_throttle_enabled=0"}, true},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=1;reboot"}, false},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=1", "kern.maxproc=2"}, false},
        {{"/usr/bin/defaults", "write", "/Library/Preferences/com.apple.loginwindow", "DisableScreenLock", "-bool", "true"}, true},
        {{"/usr/bin/defaults", "write", "/Library/Preferences/SystemConfiguration/com.apple.x", "k", "-int", "4"}, true},
        {{"/usr/bin/defaults", "write", "/Library/Preferences/com.apple.x", "k", "-float", "0.5"}, true},
        {{"/usr/bin/defaults", "write", "/Library/Preferences/com.apple.x", "k", "-string", "two words"}, true},
        {{"/usr/bin/defaults", "delete", "/Library/Preferences/com.apple.x", "k"}, true},
        {{"/usr/bin/defaults", "write", "com.apple.dock", "autohide", "-bool", "true"}, false},
        {{"/usr/bin/defaults", "write", "/Library/Preferences/../LaunchDaemons/evil", "Program", "-string", "/tmp/x"}, false},
        {{"/usr/bin/defaults", "write", "/Library/LaunchDaemons/evil", "Program", "-string", "/tmp/x"}, false},
        {{"/usr/bin/defaults", "write", "/Library/Preferences/com.apple.x", "k", "-array", "a"}, false},
        {{"/usr/bin/defaults", "write", "/Library/Preferences/com.apple.x", "k", "-int", "4.5"}, false},
        {{"/usr/bin/defaults", "import", "/Library/Preferences/com.apple.x", "/tmp/x.plist"}, false},
        {{"/usr/sbin/purge"}, true},
        {{"/usr/sbin/purge", "--now"}, false},
        {{"/usr/sbin/networksetup", "-setdnsservers", "Wi-Fi", "1.1.1.1", "2606:4700:4700::1111"}, true},
        {{"/usr/sbin/networksetup", "-setdnsservers", "USB 10/100/1000 LAN", "Empty"}, true},
        {{"/usr/sbin/networksetup", "-setdnsservers", "Wi-Fi"}, false},
        {{"/usr/sbin/networksetup", "-setdnsservers", "Wi-Fi", "1.1.1.1", "Empty"}, false},
        {{"/usr/sbin/networksetup", "-setdnsservers", "Wi-Fi", "dns.example"}, false},
        {{"/usr/sbin/networksetup", "-setairportpower", "en0", "off"}, false},
        {{"/usr/bin/dscacheutil", "-flushcache"}, true},
        {{"/usr/bin/killall", "-HUP", "mDNSResponder"}, true},
        {{"/usr/bin/killall", "Dock"}, false},
        {{"/usr/bin/killall", "-9", "mDNSResponder"}, false},
        {{"/usr/sbin/softwareupdate", "--install-rosetta", "--agree-to-license"}, true},
        {{"/usr/sbin/softwareupdate", "--install", "--all"}, false},
        {{"/bin/launchctl", "disable", "system/com.example.syncd"}, true},
        {{"/bin/launchctl", "bootout", "system/com.example.syncd"}, true},
        {{"/bin/launchctl", "enable", "system/com.example.syncd"}, true},
        {{"/bin/launchctl", "bootstrap", "system", "/Library/LaunchDaemons/com.example.syncd.plist"}, true},
        {{"/bin/launchctl", "disable", "gui/501/com.example.syncd"}, false},
        {{"/bin/launchctl", "bootstrap", "system", "/tmp/evil.plist"}, false},
        {{"/bin/launchctl", "bootstrap", "system", "/Library/LaunchDaemons/../../tmp/evil.plist"}, false},
        {{"/bin/launchctl", "bootstrap", "system", "/Library/LaunchDaemons/sub/evil.plist"}, false},
        {{"/bin/launchctl", "submit", "-l", "x", "--", "/bin/sh"}, false},
        {{"/bin/sh", "-c", "/usr/bin/pmset -a sleep 0"}, false},
        {{"/usr/bin/osascript", "-e", "do shell script \"id\""}, false},
        {{"pmset", "-a", "displaysleep", "15"}, false},
        {{"/tmp/usr/bin/pmset", "-a", "displaysleep", "15"}, false},
        {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandPolicy::allowed(c.args), c.allowed) << c.args.join(' ').toStdString();
}

TEST(HelperMessage, RequestsRoundTripAndMalformedOnesAreRejected)
{
    const QStringList args{"/usr/bin/defaults", "write", "/Library/Preferences/x", "ключ", "-string", "a 'b' \"c\"", ""};
    EXPECT_EQ(HelperMessage::decodeRequest(HelperMessage::encodeRequest(args)), args);
    const auto reply = HelperMessage::decodeReply(HelperMessage::encodeReply({-2, "é"}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, -2);
    EXPECT_EQ(reply->text, "é");

    const QByteArray good = HelperMessage::encodeRequest({"/usr/sbin/purge"});
    const QList<QByteArray> malformed = {
        {},
        good.left(good.size() - 1),
        good + "x",
        QByteArray::fromHex("00000101"),          // more arguments than allowed
        QByteArray::fromHex("00000001ffffff00"),  // an argument longer than the message
        QByteArray::fromHex("0000000100000002c328"), // invalid UTF-8
    };
    for (const QByteArray &m : malformed)
        EXPECT_FALSE(HelperMessage::decodeRequest(m)) << m.toHex().toStdString();
}
