/*
 * Checks which administrator commands the policy lets through and how requests and replies are
 * encoded. A policy is built from a list of tweak definitions, so its answers depend on what those
 * tweaks name: one test pairs a small catalogue written in place with a table of accepted and
 * refused argument lists, another uses the shipped catalogue with the commands its own actions
 * produce. The message test covers the encoding, where an argument list must come back unchanged
 * and a damaged request must not decode.
 */
#include "CommandPolicy.h"
#include "Platform/HelperMessage.h"
#include "System/Res.h"
#include "Tweaks/ActionFactory.h"
#include "Tweaks/Catalog.h"
#include "Tweaks/TweakAction.h"

#include <gtest/gtest.h>

TEST(CommandPolicy, OnlyTheProgramsOwnAdministratorCommandsAreHandled)
{
    // The actions decide which names the policy knows, and the table relies on each of them.
    // "PMSET" shows that the type's case does not matter, since lowpowermode is expected to be
    // allowed. The com.apple.dock action is listed but its write is still refused, as its domain
    // is not a path under /Library/Preferences. The shell action has admin set, yet its "sleep 0"
    // must not make sleep an allowed pmset setting.
    const CommandPolicy policy(Catalog::decode(R"([
      {id: "t", name: "T", description: "D", category: "Power", actions: [
        {type: "pmset", setting: "displaysleep", value: 15},
        {type: "PMSET", setting: "lowpowermode", value: 0, scope: "-b"},
        {type: "sysctl", name: "kern.maxfiles", value: 524288},
        {type: "defaults", domain: "/Library/Preferences/com.apple.loginwindow", key: "DisableScreenLock", value: true},
        {type: "defaults", domain: "com.apple.dock", key: "autohide", value: true},
        {type: "shell", apply: "/usr/bin/pmset -a sleep 0", check: "true", admin: true},
      ]},
    ])"));
    // One argument list, program first, with the answer expected for it. The program must be the
    // exact absolute path: both a bare "pmset" and a longer path ending in /usr/bin/pmset are
    // refused, and so is an empty list.
    struct Case
    {
        QStringList args;
        bool allowed;
    };
    const QString screenLock = QStringLiteral("/Library/Preferences/com.apple.loginwindow");
    // The catalogue fixes the names, not the values or scopes: displaysleep is listed with 15 and
    // no scope, yet "-c displaysleep -1" is allowed. Refused rows mostly differ from an allowed
    // one in a single respect, such as an extra argument, so a failure points to the rule that
    // changed. The numeric rows sit on the edges of the ranges: 2147483647 passes and 2147483648
    // does not. 4294967311 is 2^32 + 15, which would turn into an acceptable 15 if it were cut to
    // 32 bits before the range check.
    const QList<Case> cases = {
        {{"/usr/bin/pmset", "-a", "displaysleep", "15"}, true},
        {{"/usr/bin/pmset", "-b", "lowpowermode", "0"}, true},
        {{"/usr/bin/pmset", "-c", "displaysleep", "-1"}, true},
        {{"/usr/bin/pmset", "-a", "sleep", "0"}, false},
        {{"/usr/bin/pmset", "-a", "displaysleep", "15", "sleep", "0"}, false},
        {{"/usr/bin/pmset", "-g"}, false},
        {{"/usr/bin/pmset", "-a", "displaysleep", "fifteen"}, false},
        {{"/usr/bin/pmset", "schedule", "wake", "now"}, false},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=524288"}, true},
        {{"/usr/sbin/sysctl", "-w", "net.inet.ip.forwarding=1"}, false},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=1;reboot"}, false},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles"}, false},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=1", "kern.maxfiles=2"}, false},
        // Numbers fit the setting's type: 32 bits for kernel variables and power
        // settings, 64 bits for a preferences integer.
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=2147483647"}, true},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=-2147483648"}, true},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=2147483648"}, false},
        {{"/usr/sbin/sysctl", "-w", "kern.maxfiles=9999999999999999999"}, false},
        {{"/usr/bin/pmset", "-a", "displaysleep", "4294967311"}, false},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-int", "9223372036854775807"}, true},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-int", "-9223372036854775808"}, true},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-int", "9223372036854775808"}, false},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-int", "9999999999999999999"}, false},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-bool", "true"}, true},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-int", "1"}, true},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-string", "-x y"}, true},
        {{"/usr/bin/defaults", "delete", screenLock, "DisableScreenLock"}, true},
        {{"/usr/bin/defaults", "write", screenLock, "LoginHook", "-string", "/tmp/x.sh"}, false},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-array", "a"}, false},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-int", "4.5"}, false},
        {{"/usr/bin/defaults", "write", screenLock, "DisableScreenLock", "-string", "a\nb"}, false},
        {{"/usr/bin/defaults", "write", "com.apple.dock", "autohide", "-bool", "true"}, false},
        {{"/usr/bin/defaults", "import", screenLock, "/tmp/x.plist"}, false},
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
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the joined
    // arguments identify the row that failed.
    for (const Case &c : cases)
        EXPECT_EQ(policy.allowed(c.args), c.allowed) << c.args.join(' ').toStdString();
}

TEST(HelperMessage, RequestsRoundTripAndMalformedOnesAreRejected)
{
    // Spaces, both kinds of quote, non-ASCII text and a trailing empty argument must all survive,
    // so the encoding has to keep argument boundaries itself and cannot rely on separators or
    // quoting.
    const QStringList args{"/usr/bin/defaults", "write", "/Library/Preferences/x", "ключ", "-string", "a 'b' \"c\"", ""};
    EXPECT_EQ(HelperMessage::decodeRequest(HelperMessage::encodeRequest(args)), args);
    // A negative status checks that the sign is kept.
    const auto reply = HelperMessage::decodeReply(HelperMessage::encodeReply({-2, "é"}));
    // Must stop the test on failure, because the next lines dereference the reply.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, -2);
    EXPECT_EQ(reply->text, "é");

    // A valid message to damage: one byte short and one byte too long must both fail, so decoding
    // has to consume the input exactly.
    const QByteArray good = HelperMessage::encodeRequest({"/usr/sbin/purge"});
    // The empty message has no argument count to read. 00000101 gives a count of 257. In the last
    // entry one argument of two bytes is announced and both are present, so only the text is at
    // fault: c3 opens a two-byte sequence that 28 cannot continue.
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

TEST(CommandPolicy, ShippedTweaksAdministratorCommandsAreHandledExceptShellOnes)
{
    // The same list feeds the policy and the loop, so a shipped tweak whose administrator command
    // the policy does not cover fails here.
    const QList<TweakDefinition> shipped = Catalog::load(Res::root() + "/tweaks.json");
    const CommandPolicy policy(shipped);
    for (const TweakDefinition &tweak : shipped) {
        for (const ActionDefinition &def : tweak.actions) {
            const ActionPtr action = ActionFactory::make(def);
            // Lowered before comparing because a catalogue may write the type in any case.
            const bool shell = def.type.toLower() == QLatin1String("shell");
            // Reverting is checked as well as applying, since the two can use different commands.
            // The revert commands are built without a value passed in.
            const QList<Command> commands = action->applyCommands() + action->revertCommands(std::nullopt);
            for (const Command &c : commands) {
                // Commands that need no administrator rights are outside the policy's scope and
                // are skipped.
                if (c.admin) {
                    // Comparing with !shell tests both directions: an administrator command from a
                    // shell action must be refused, and one from another type must be allowed.
                    EXPECT_EQ(policy.allowed(c.args), !shell) << c.line().toStdString();
                }
            }
        }
    }
}
