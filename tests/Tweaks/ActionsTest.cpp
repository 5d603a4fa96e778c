/*
 * Checks what each type of action reads from the system and which commands it builds, without
 * running those commands. Definitions are written as short texts and parsed by the fixture, and
 * the simulated Mac supplies the current values. The path under test is the same throughout:
 * capture gives a state as text, and revertCommands turns that text, or its absence, back into
 * commands. Commands are compared whole, flags included, so a lost admin or ignoreFailure flag
 * fails as surely as a wrong argument.
 */
#include "support/SimMac.h"
#include "support/TweakFixtures.h"
#include "System/PowerSettings.h"
#include "Tweaks/PmsetAction.h"

#include <gtest/gtest.h>

using TweakFixtures::action;

namespace {

const QString kDefaults = "/usr/bin/defaults";
const QString kDomain = "com.example.game";

void write(const SimMac &mac, const QStringList &typedValue)
{
    const ShellResult r = mac.tool("defaults", QStringList{"write", kDomain, "k"} + typedValue);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
}

// The flags default to false, so an expectation names only the ones that are set.
Command cmd(QStringList args, bool admin = false, bool ignoreFailure = false, bool isRestart = false)
{
    return Command{std::move(args), admin, ignoreFailure, isRestart};
}

} // namespace

TEST(Actions, DefaultsReadsAsAppliedOnlyWhenTheValueMatches)
{
    SimMac mac;
    // A boolean also matches text such as TRUE, but not YES. Numbers match within a small
    // tolerance: 0.5000001 counts as 0.5, 0.51 does not, and 0.5abc is not a number. Text must
    // match in case. With absentMeans false, a missing key counts as applied for the value false,
    // but not for the number 0.
    const struct
    {
        const char *action;
        QStringList stored; // empty: the key is absent
        bool applied;
    } cases[] = {
        {"{value: true}", {"-bool", "true"}, true},
        {"{value: true}", {"-string", "TRUE"}, true},
        {"{value: true}", {"-string", "YES"}, false},
        {"{value: false}", {"-int", "0"}, true},
        {"{value: 0.5}", {"-float", "0.5000001"}, true},
        {"{value: 0.5}", {"-float", "0.51"}, false},
        {"{value: 0.5}", {"-string", "0.5abc"}, false},
        {"{value: 2}", {"-int", "2"}, true},
        {"{value: 'scale'}", {"-string", "scale"}, true},
        {"{value: 'scale'}", {"-string", "Scale"}, false},
        {"{value: false, absentMeans: false}", {}, true},
        {"{value: 0, absentMeans: false}", {}, false},
        {"{value: true, absentMeans: false}", {}, false},
        {"{value: true}", {}, false},
    };
    for (const auto &c : cases) {
        // Clears what the case before left. The result is ignored, because on the first pass there
        // is nothing to delete.
        mac.tool("defaults", {"delete", kDomain, "k"});
        if (!c.stored.isEmpty())
            write(mac, c.stored);
        // Adding 1 skips the opening brace of the case, which the prefix already has, so the two
        // parts join into one definition.
        const QByteArray def = QByteArray("{type: 'defaults', domain: 'com.example.game', key: 'k', ") + (c.action + 1);
        EXPECT_EQ(action(def.constData())->isApplied(), c.applied) << c.action << " over " << c.stored.join(' ').toStdString();
    }
}

TEST(Actions, DefaultsCapturesWhatItCanWriteBack)
{
    SimMac mac;
    const ActionPtr a = action("{type: 'defaults', domain: 'com.example.game', key: 'k', value: true, revertValue: false}");
    const ActionPtr noFallback = action("{type: 'defaults', domain: 'com.example.game', key: 'k', value: true}");
    const struct
    {
        QStringList stored;
        // The type, a bar and the value. An absent key is a state of its own that can be restored;
        // nullopt means the value has a type that cannot be written back.
        std::optional<QString> state;
        QString shown;
    } cases[] = {
        {{}, "<absent>", "(not set)"},
        {{"-bool", "true"}, "bool|1", "1"},
        {{"-int", "42"}, "int|42", "42"},
        {{"-float", "0.25"}, "float|0.25", "0.25"},
        {{"-string", "a|b"}, "string|a|b", "a|b"},
        {{"-array", "x", "y"}, std::nullopt, "\u2014"},
        {{"-dict", "a", "1"}, std::nullopt, "\u2014"},
        {{"-data", "0a1b"}, std::nullopt, "\u2014"},
        {{"-date", "2024-03-07T08:15:02Z"}, std::nullopt, "\u2014"},
    };
    for (const auto &c : cases) {
        mac.tool("defaults", {"delete", kDomain, "k"});
        if (!c.stored.isEmpty())
            write(mac, c.stored);
        const auto state = a->capture();
        EXPECT_EQ(state, c.state) << c.stored.join(' ').toStdString();
        // Only the first bar separates, so the state string|a|b is shown as a|b.
        EXPECT_EQ(a->show(state), c.shown);
        // A reason is given exactly when there is no state, so a caller can rely on either one.
        EXPECT_EQ(a->unsavable(state).has_value(), !state.has_value());
    }
    // Nothing captured: the fallback value, else the key goes.
    EXPECT_EQ(a->revertCommands(std::nullopt),
              QList<Command>{cmd({kDefaults, "write", kDomain, "k", "-bool", "false"})});
    // The delete may fail, since defaults reports an error when the key is already gone.
    EXPECT_EQ(noFallback->revertCommands(std::nullopt),
              QList<Command>{cmd({kDefaults, "delete", kDomain, "k"}, false, true)});
}

TEST(Actions, DefaultsCommands)
{
    // Without a valueType the number decides: 2.7 is written as a float, 2.0 as an int. With int,
    // 2.7 is cut to 2. Reverting follows the type in the captured state and not that of the
    // action, so string after a float action writes a string. A state without a bar cannot be read
    // and leads to a delete.
    const struct
    {
        const char *action;
        std::optional<QString> previous;
        QList<Command> apply;
        QList<Command> revert;
    } cases[] = {
        {"{key: 'k', valueType: 'int', value: 2.7}", "<absent>",
         {cmd({kDefaults, "write", kDomain, "k", "-int", "2"})},
         {cmd({kDefaults, "delete", kDomain, "k"}, false, true)}},
        {"{key: 'k', value: 2.7}", "float|1.5",
         {cmd({kDefaults, "write", kDomain, "k", "-float", "2.7"})},
         {cmd({kDefaults, "write", kDomain, "k", "-float", "1.5"})}},
        {"{key: 'k', value: 2.0}", "int|6",
         {cmd({kDefaults, "write", kDomain, "k", "-int", "2"})},
         {cmd({kDefaults, "write", kDomain, "k", "-int", "6"})}},
        {"{key: 'k', valueType: 'float', value: -1}", "string|x",
         {cmd({kDefaults, "write", kDomain, "k", "-float", "-1"})},
         {cmd({kDefaults, "write", kDomain, "k", "-string", "x"})}},
        {"{key: 'k', value: false}", "bool|1",
         {cmd({kDefaults, "write", kDomain, "k", "-bool", "false"})},
         {cmd({kDefaults, "write", kDomain, "k", "-bool", "true"})}},
        {"{key: 'k', value: true}", "bool|0",
         {cmd({kDefaults, "write", kDomain, "k", "-bool", "true"})},
         {cmd({kDefaults, "write", kDomain, "k", "-bool", "false"})}},
        {"{key: 'k', value: 'it\\'s'}", "no bar",
         {cmd({kDefaults, "write", kDomain, "k", "-string", "it's"})},
         {cmd({kDefaults, "delete", kDomain, "k"}, false, true)}},
    };
    for (const auto &c : cases) {
        const QByteArray def = QByteArray("{type: 'defaults', domain: 'com.example.game', ") + (c.action + 1);
        const ActionPtr a = action(def.constData());
        EXPECT_FALSE(a->needsAdmin());
        EXPECT_EQ(a->applyCommands(), c.apply) << c.action;
        EXPECT_EQ(a->revertCommands(c.previous), c.revert) << c.action;
    }
    // A domain given as a path in the system-wide Library needs an administrator, for the revert
    // as well as for the change.
    const ActionPtr system = action("{type: 'defaults', domain: '/Library/Preferences/com.apple.x', key: 'k', value: 1}");
    EXPECT_TRUE(system->needsAdmin());
    EXPECT_EQ(system->target(), "/Library/Preferences/com.apple.x \u203A k");
    EXPECT_EQ(system->applyCommands(),
              QList<Command>{cmd({kDefaults, "write", "/Library/Preferences/com.apple.x", "k", "-int", "1"}, true)});
    EXPECT_EQ(system->revertCommands("<absent>"),
              QList<Command>{cmd({kDefaults, "delete", "/Library/Preferences/com.apple.x", "k"}, true, true)});
}

TEST(Actions, PmsetListingAndCommands)
{
    // A line counts when one name is followed by a whole number. That drops the headings, the name
    // with spaces, the file path and the word. A remark after the number is ignored, and +0 is
    // kept as written.
    const QString listing = "System-wide power settings:\n SleepDisabled\t\t1\nCurrently in use:\n"
                            " standby              1\n Sleep On Power Button 1\n hibernatefile        /var/vm/sleepimage\n"
                            " sleep                1 (sleep prevented by sharingd, powerd)\n displaysleep\t-2\n"
                            " lowpowermode         word\n womp                 +0\n\n";
    const QMap<QString, QString> expected{
        {"SleepDisabled", "1"}, {"standby", "1"}, {"sleep", "1"}, {"displaysleep", "-2"}, {"womp", "+0"}};
    EXPECT_EQ(PowerSettings::parse(listing), expected);
    // The lines belong to the heading above them. The charger's part has no displaysleep, and the
    // battery's value must not leak into it.
    const QString custom = "Battery Power:\n sleep                1\n displaysleep         2\nAC Power:\n sleep                0\n";
    EXPECT_EQ(PowerSettings::parseSource(custom, "AC Power"), (QMap<QString, QString>{{"sleep", "0"}}));
    EXPECT_EQ(PowerSettings::parseSource(custom, "Battery Power"),
              (QMap<QString, QString>{{"sleep", "1"}, {"displaysleep", "2"}}));
    EXPECT_TRUE(PowerSettings::parseSource(custom, "UPS Power").isEmpty());

    // 30.9 is cut to 30, not rounded. A captured state goes before revertValue, which is used only
    // when nothing was captured, and the scope stays the same both ways.
    const ActionPtr a = action("{type: 'pmset', setting: 'displaysleep', value: 30.9, scope: '-c', revertValue: 10}");
    EXPECT_EQ(a->target(), "pmset displaysleep");
    EXPECT_EQ(a->applyCommands(), QList<Command>{cmd({"/usr/bin/pmset", "-c", "displaysleep", "30"}, true)});
    EXPECT_EQ(a->revertCommands("2"), QList<Command>{cmd({"/usr/bin/pmset", "-c", "displaysleep", "2"}, true)});
    EXPECT_EQ(a->revertCommands(std::nullopt), QList<Command>{cmd({"/usr/bin/pmset", "-c", "displaysleep", "10"}, true)});
    const ActionPtr bare = action("{type: 'pmset', setting: 'sleep', value: 0, revertValue: 'one'}");
    EXPECT_EQ(bare->applyCommands(), QList<Command>{cmd({"/usr/bin/pmset", "-a", "sleep", "0"}, true)});
    // The fallback is not a number and nothing was captured, so there is no command to build.
    EXPECT_TRUE(bare->revertCommands(std::nullopt).isEmpty());
}

TEST(Actions, PmsetAndSysctlReadTheSimulatedMac)
{
    SimMac mac;
    const ActionPtr sleep = action("{type: 'pmset', setting: 'displaysleep', value: 10}");
    EXPECT_TRUE(sleep->isApplied()); // the laptop runs on its charger, where the display sleeps after 10 minutes
    EXPECT_EQ(sleep->capture(), "10");
    EXPECT_EQ(action("{type: 'pmset', setting: 'nosuchsetting', value: 1}")->capture(), std::nullopt);
    EXPECT_EQ(PmsetAction::current().value("lowpowermode"), "0");
    // Scoped actions read their own power source, whatever the Mac runs on now.
    const ActionPtr battery = action("{type: 'pmset', setting: 'displaysleep', value: 2, scope: '-b'}");
    EXPECT_TRUE(battery->isApplied());
    EXPECT_EQ(battery->capture(), "2");
    // This setting is listed for the battery alone, so the charger scope finds nothing and does
    // not borrow the other value.
    EXPECT_EQ(action("{type: 'pmset', setting: 'lessbright', value: 1, scope: '-c'}")->capture(), std::nullopt);
    EXPECT_EQ(action("{type: 'pmset', setting: 'lessbright', value: 1, scope: '-b'}")->capture(), "1");

    const ActionPtr files = action("{type: 'sysctl', name: 'kern.maxfiles', value: 524288}");
    EXPECT_EQ(files->capture(), "245760");
    EXPECT_FALSE(files->isApplied());
    EXPECT_EQ(files->applyCommands(), QList<Command>{cmd({"/usr/sbin/sysctl", "-w", "kern.maxfiles=524288"}, true)});
    EXPECT_EQ(files->revertCommands("245760"), QList<Command>{cmd({"/usr/sbin/sysctl", "-w", "kern.maxfiles=245760"}, true)});
    // This sysctl action has no fallback: without a captured value it leaves the setting alone.
    EXPECT_TRUE(files->revertCommands(std::nullopt).isEmpty());
    const ActionPtr unknown = action("{type: 'sysctl', name: 'kern.nosuchname', value: 1}");
    // An unknown name gives no state, and it also reads as not applied.
    EXPECT_EQ(unknown->capture(), std::nullopt);
    EXPECT_FALSE(unknown->isApplied());
}

TEST(Actions, ShellAndRestart)
{
    SimMac mac;
    // The check's exit status is the state: 0 is on, and the 3 further down is off.
    const ActionPtr passes = action("{type: 'shell', apply: 'a', undo: 'u', check: 'true', admin: true}");
    EXPECT_TRUE(passes->needsAdmin());
    EXPECT_EQ(passes->capture(), "on");
    EXPECT_TRUE(passes->isApplied());
    // It was on before the change, so there is nothing to undo. Without a captured state the undo
    // runs, just as for off.
    EXPECT_TRUE(passes->revertCommands("on").isEmpty());
    EXPECT_EQ(passes->revertCommands("off"), QList<Command>{cmd({"/bin/sh", "-c", "u"}, true)});
    EXPECT_EQ(passes->revertCommands(std::nullopt), QList<Command>{cmd({"/bin/sh", "-c", "u"}, true)});
    EXPECT_EQ(passes->applyCommands(), QList<Command>{cmd({"/bin/sh", "-c", "a"}, true)});
    EXPECT_EQ(passes->show("on"), "On");
    EXPECT_EQ(passes->show("off"), "Off");
    EXPECT_EQ(passes->show("maybe"), "\u2014");

    const ActionPtr fails = action("{type: 'shell', apply: 'a', check: 'exit 3'}");
    EXPECT_FALSE(fails->needsAdmin());
    EXPECT_EQ(fails->capture(), "off");
    EXPECT_TRUE(fails->revertCommands("off").isEmpty()); // no undo

    // The command text serves as the target up to 60 characters. The 61st makes it cut at 60, with
    // an ellipsis added.
    const QString sixty(60, 'x');
    EXPECT_EQ(action(("{type: 'shell', check: 'c', apply: '" + sixty + "'}").toUtf8().constData())->target(), sixty);
    EXPECT_EQ(action(("{type: 'shell', check: 'c', apply: '" + sixty + "y'}").toUtf8().constData())->target(),
              sixty + "\u2026");

    const ActionPtr dock = action("{type: 'restart', process: 'Dock'}");
    EXPECT_FALSE(dock->hasState());
    // A restart has nothing to compare, so it reports itself as applied and captures no state.
    EXPECT_TRUE(dock->isApplied());
    EXPECT_EQ(dock->capture(), std::nullopt);
    EXPECT_EQ(dock->target(), "Restart Dock");
    // killall fails when the process is not running, so the failure is ignored. The last flag
    // marks the command as a restart, and reverting needs the same one.
    const QList<Command> restart{cmd({"/usr/bin/killall", "Dock"}, false, true, true)};
    EXPECT_EQ(dock->applyCommands(), restart);
    EXPECT_EQ(dock->revertCommands(std::nullopt), restart);
}
