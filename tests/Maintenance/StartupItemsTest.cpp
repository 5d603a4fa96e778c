/*
 * Checks how launchd jobs are listed from their property lists, how launchd's own list of disabled
 * labels is read, and how a job is switched on or off, all against a simulated Mac. The
 * StartupItems calls are never handed that Mac, so a case creates its SimMac first and keeps it
 * alive. It then uses the jobs a fresh Mac has, or calls clearJobs and writes its own with job and
 * writePlist. Results are checked from two sides: the items returned, and the launchd state,
 * prompt count and run log the simulated Mac keeps.
 */
#include "Maintenance/StartupItems.h"
#include "Platform/Plist.h"
#include "System/ZorError.h"

#include "support/QtPrinters.h"
#include "support/SimMac.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Begins with a slash because it is appended directly to the home folder. The same path without
// the home folder is that of the agents shared by all users, scope "all".
const QString kUserAgents = QStringLiteral("/Library/LaunchAgents");

// Creates missing parent folders and replaces an existing file. The file is closed when f goes out
// of scope, so its bytes are on disk before the caller lists jobs. A failed ASSERT leaves only
// this helper; the calling test goes on, marked as failed.
void writePlist(const QString &path, const QVariantMap &keys, bool binary = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(binary ? Plist::toBinary(keys) : Plist::toXml(keys));
}

QVariantMap job(const QString &label, const QVariantMap &more = {})
{
    QVariantMap keys = more;
    // Inserted after the other keys are copied, so the label argument wins over a Label in more.
    keys.insert(QStringLiteral("Label"), label);
    return keys;
}

QString userAgent(const SimMac &mac, const QString &file)
{
    return mac.home() + kUserAgents + QLatin1Char('/') + file;
}

// Empties the three launchd folders and launchd's overrides of a fresh Mac.
void clearJobs(SimMac &mac)
{
    for (const QString &folder : {mac.home() + kUserAgents, mac.path("/Library/LaunchAgents"),
                                  mac.path("/Library/LaunchDaemons")}) {
        QDir(folder).removeRecursively();
        // Made again at once, so that a case starts with empty folders and not with missing ones,
        // which are tested separately.
        QDir().mkpath(folder);
    }
    // The empty state also drops the loaded jobs, so isLoaded is false and overrideOf is "none"
    // for every label until a case changes that.
    mac.setState("launchd", QJsonObject{});
}

// Replaces all overrides of one domain and keeps its loaded jobs and the other domains. In the
// map, true means switched off and false means explicitly enabled; a label that is absent has no
// override.
void setOverrides(SimMac &mac, const QString &domain, const QJsonObject &disabled)
{
    mac.updateState("launchd", [&](QJsonObject &s) {
        // toObject() returns copies, so a change to the inner object has to be stored back level
        // by level, from the inside out. Leaving out one of these assignments would lose it.
        QJsonObject domains = s.value("domains").toObject();
        QJsonObject d = domains.value(domain).toObject();
        d["disabled"] = disabled;
        domains[domain] = d;
        s["domains"] = domains;
    });
}

// A missing key gives an empty object at each step, so an unknown domain reads as one with nothing
// loaded and no overrides.
QJsonObject domainState(const SimMac &mac, const QString &domain)
{
    return mac.state("launchd").value("domains").toObject().value(domain).toObject();
}

bool isLoaded(const SimMac &mac, const QString &domain, const QString &label)
{
    return domainState(mac, domain).value("loaded").toArray().contains(label);
}

QString overrideOf(const SimMac &mac, const QString &domain, const QString &label)
{
    // The undefined value is tested first because toBool() gives false for it too: without that
    // test, a label launchd has no entry for would read as "enabled".
    const QJsonValue v = domainState(mac, domain).value("disabled").toObject().value(label);
    return v.isUndefined() ? QStringLiteral("none") : v.toBool() ? QStringLiteral("disabled") : QStringLiteral("enabled");
}

// Puts scope, label and state into one text, such as "user:beta (off)", so that a single list
// comparison checks membership, order and state together.
QStringList ids(const QList<StartupItem> &items)
{
    QStringList out;
    for (const StartupItem &i : items)
        out << i.id() + (i.disabled ? QStringLiteral(" (off)") : QString());
    return out;
}

// The pointer leads into the list passed in. With a temporary list it is valid only until the end
// of the full expression, so callers copy the item or read a field in that same statement. Null
// when no id matches.
const StartupItem *find(const QList<StartupItem> &items, const QString &id)
{
    for (const StartupItem &i : items)
        if (i.id() == id)
            return &i;
    return nullptr;
}


} // namespace

TEST(StartupItems, FreshMacListsItsThirdPartyJobsByScopeWithTheirState)
{
    SimMac mac;
    const QList<StartupItem> items = StartupItems::list();
    EXPECT_EQ(ids(items), (QStringList{"all:com.pedalworks.wheelhub.agent", "system:com.shieldvpn.helper",
                                       "user:com.quarrygames.launcher.agent", "user:io.orbitlabs.chat.updater",
                                       "user:net.cloudvault.syncd (off)"}));
    const StartupItem *vpn = find(items, "system:com.shieldvpn.helper");
    ASSERT_NE(vpn, nullptr);
    // A job from a shared folder is expected with its plain /Library path, a user job with its
    // path under mac.home().
    EXPECT_EQ(vpn->plist, "/Library/LaunchDaemons/com.shieldvpn.helper.plist");
    EXPECT_EQ(vpn->program, "/Library/PrivilegedHelperTools/com.shieldvpn.helper");
    EXPECT_EQ(vpn->domain(), "system");
    const StartupItem *sync = find(items, "user:net.cloudvault.syncd");
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->plist, userAgent(mac, "net.cloudvault.syncd.plist")) << "a binary property list is read too";
    EXPECT_EQ(sync->program, "/Applications/CloudVault.app/Contents/MacOS/cloudvault-syncd");
    EXPECT_EQ(sync->domain(), "gui/501");
    // Agents from the shared folder run in the logged-in user's gui domain, just like the user's
    // own; of the three scopes, only "system" has the domain "system".
    EXPECT_EQ(find(items, "all:com.pedalworks.wheelhub.agent")->domain(), "gui/501");
}

TEST(StartupItems, FolderFileAndKeyRulesDecideWhatIsListedAndInWhichOrder)
{
    SimMac mac;
    clearJobs(mac);
    const QString user = mac.home() + kUserAgents;
    const QString all = mac.path("/Library/LaunchAgents");
    const QString daemons = mac.path("/Library/LaunchDaemons");
    // There is no Program key here, so the first argument is taken as the program: "/opt/b". In
    // beta the argument list is empty, which leaves the program empty but keeps the job listed.
    writePlist(user + "/b.plist", job("b.agent", {{"ProgramArguments", QVariantList{"/opt/b", "--x"}}}));
    writePlist(user + "/beta.plist", job("beta", {{"ProgramArguments", QVariantList{}}}));
    // With both keys present, Program wins over the first argument. This file is also binary, so
    // both formats go through the same rules.
    writePlist(user + "/alpha.plist", job("Alpha", {{"Program", "/opt/alpha"}, {"ProgramArguments", QVariantList{"/opt/other"}}}), true);
    writePlist(user + "/.hidden.plist", job("hidden.agent"));
    // The name has to end in exactly ".plist": neither upper case nor a further ".bak" will do. A
    // leading dot, as in the file before, does not keep a job out.
    writePlist(user + "/agent.PLIST", job("upper.case"));
    writePlist(user + "/agent.plist.bak", job("backup.copy"));
    // Left out for its label, which starts with "com.apple."; the file name plays no part. The two
    // other folders get such a job as well, because the rule holds in each scope.
    writePlist(user + "/apple.plist", job("com.apple.user.thing"));
    // A job is addressed by its label, so a file without one is skipped, and so is the next, whose
    // label is a number and not text.
    writePlist(user + "/nolabel.plist", QVariantMap{{"Program", "/opt/x"}});
    writePlist(user + "/numberlabel.plist", QVariantMap{{"Label", 7}});
    writePlist(user + "/sub/nested.plist", job("nested.agent"));
    QFile junk(user + "/junk.plist");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a property list");
    // Closed by hand because junk lives until the end of the test, and its bytes might otherwise
    // still be in the buffer when the folder is read. The unreadable file must not stop the
    // listing of its neighbours.
    junk.close();
    writePlist(all + "/z.plist", job("z.all"));
    writePlist(all + "/apple.plist", job("com.apple.all.thing"));
    writePlist(daemons + "/a.plist", job("A.agent"));
    writePlist(daemons + "/apple.plist", job("com.apple.system.thing"));

    const QList<StartupItem> items = StartupItems::list();
    // Sorted by scope, then label, not by file name: ".hidden.plist" would come first among the
    // user's files, yet "hidden.agent" is last.
    EXPECT_EQ(ids(items), (QStringList{"all:z.all", "system:A.agent", "user:Alpha", "user:b.agent", "user:beta",
                                       "user:hidden.agent"}));
    EXPECT_EQ(find(items, "user:b.agent")->program, "/opt/b");
    EXPECT_EQ(find(items, "user:Alpha")->program, "/opt/alpha");
    EXPECT_EQ(find(items, "user:beta")->program, "");
    EXPECT_EQ(find(items, "user:hidden.agent")->plist, user + "/.hidden.plist");

    // An account without its own LaunchAgents folder has no user jobs, and no error.
    QDir(user).removeRecursively();
    EXPECT_EQ(ids(StartupItems::list()), (QStringList{"all:z.all", "system:A.agent"}));
}

TEST(StartupItems, LaunchdsOverridesWinOverTheFileAndComeFromTheJobsDomain)
{
    SimMac mac;
    clearJobs(mac);
    const QString user = mac.home() + kUserAgents;
    writePlist(user + "/a.plist", job("off.by.launchd", {{"Disabled", false}}));
    writePlist(user + "/b.plist", job("off.by.file", {{"Disabled", true}}));
    writePlist(user + "/c.plist", job("enabled.override", {{"Disabled", true}}));
    writePlist(user + "/d.plist", job("plain"));
    writePlist(mac.path("/Library/LaunchAgents/e.plist"), job("all.off.in.system.only"));
    writePlist(mac.path("/Library/LaunchAgents/f.plist"), job("all.off.in.gui"));
    writePlist(mac.path("/Library/LaunchDaemons/g.plist"), job("daemon.off"));
    // Each scope is checked against the overrides of its own domain. "all.off.in.system.only"
    // therefore stays on, since shared agents belong to gui/501 and the system entry does not
    // concern them.
    setOverrides(mac, "gui/501", {{"off.by.launchd", true}, {"enabled.override", false}, {"all.off.in.gui", true}});
    setOverrides(mac, "system", {{"all.off.in.system.only", true}, {"daemon.off", true}});

    EXPECT_EQ(ids(StartupItems::list()),
              (QStringList{"all:all.off.in.gui (off)", "all:all.off.in.system.only", "system:daemon.off (off)",
                           "user:enabled.override (off)", "user:off.by.file (off)", "user:off.by.launchd (off)",
                           "user:plain"}));
}

TEST(StartupItems, PrintDisabledLinesNameTheSwitchedOffLabels)
{
    // Holds both spellings of the state, stray blanks around a line, a label whose quote is not
    // closed, one without quotes, and a second block with its own heading.
    const QString output = "disabled services = {\n"
                           "\t\"com.example.off\" => disabled\n"
                           "\t\"com.example.on\" => enabled\n"
                           "    \"com.example.old\" => true  \n"
                           "\t\"com.example.oldon\" => false\n"
                           "\t\"com.example.unclosed => disabled\n"
                           "\tcom.example.unquoted => disabled\n"
                           "}\n"
                           "login item associations = {\n"
                           "\t\"com.example.login\" => disabled\n"
                           "}\n";
    // Both "disabled" and "true" count as off. The two badly quoted lines are ignored without an
    // error, and the second block counts like the first, which is why the login label is in the
    // set.
    EXPECT_EQ(StartupItems::parseDisabled(output),
              (QSet<QString>{"com.example.off", "com.example.old", "com.example.login"}));
    EXPECT_TRUE(StartupItems::parseDisabled("").isEmpty());
}

TEST(StartupItems, CommandsSwitchInTheJobsDomainAndOnlySystemJobsNeedAdministratorRights)
{
    SimMac mac;
    struct Case
    {
        StartupItem item;
        bool enable;
        QList<Command> expected;
    };
    // The last field is the item's present state. It has no say in the commands: the daemon below
    // is not disabled, yet gets either pair, depending on the enable argument alone.
    const StartupItem user{"u.agent", "/Users/alex/Library/LaunchAgents/u.plist", "", "user", true};
    const StartupItem all{"a.agent", "/Library/LaunchAgents/a.plist", "", "all", false};
    const StartupItem daemon{"d.daemon", "/Library/LaunchDaemons/d.plist", "", "system", false};
    // Enabling comes before bootstrap because launchd refuses to load a disabled job. Disabling
    // lasts but does not stop a loaded job, so bootout follows. Bootstrap takes the domain and the
    // file, the other commands take domain/label. The first flag is true for system jobs only, the
    // second for the second command of each pair.
    const QList<Case> cases{
        {user, true,
         {{{"/bin/launchctl", "enable", "gui/501/u.agent"}, false, false, false},
          {{"/bin/launchctl", "bootstrap", "gui/501", "/Users/alex/Library/LaunchAgents/u.plist"}, false, true, false}}},
        {all, false,
         {{{"/bin/launchctl", "disable", "gui/501/a.agent"}, false, false, false},
          {{"/bin/launchctl", "bootout", "gui/501/a.agent"}, false, true, false}}},
        {daemon, false,
         {{{"/bin/launchctl", "disable", "system/d.daemon"}, true, false, false},
          {{"/bin/launchctl", "bootout", "system/d.daemon"}, true, true, false}}},
        {daemon, true,
         {{{"/bin/launchctl", "enable", "system/d.daemon"}, true, false, false},
          {{"/bin/launchctl", "bootstrap", "system", "/Library/LaunchDaemons/d.plist"}, true, true, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.id().toStdString());
        EXPECT_EQ(StartupItems::commands(c.item, c.enable), c.expected);
    }
}

TEST(StartupItems, UserAgentSwitchesOffAndOnInLaunchdWithoutAPrompt)
{
    SimMac mac;
    const StartupItem agent = *find(StartupItems::list(), "user:com.quarrygames.launcher.agent");
    // Without a loaded job at the start, the check after switching off would pass even if nothing
    // had been unloaded.
    ASSERT_TRUE(isLoaded(mac, "gui/501", agent.label));

    StartupItems::set(agent, false);
    EXPECT_EQ(overrideOf(mac, "gui/501", agent.label), "disabled");
    EXPECT_FALSE(isLoaded(mac, "gui/501", agent.label));
    EXPECT_TRUE(find(StartupItems::list(), agent.id())->disabled);

    // Switching on loads it again; once loaded, a second switch-on still succeeds
    // although its bootstrap fails with 5.
    StartupItems::set(agent, true);
    // Switching on leaves an explicit "enabled" entry behind and does not remove the override, so
    // the result is not "none" as for an untouched job.
    EXPECT_EQ(overrideOf(mac, "gui/501", agent.label), "enabled");
    EXPECT_TRUE(isLoaded(mac, "gui/501", agent.label));
    EXPECT_NO_THROW(StartupItems::set(agent, true));
    EXPECT_FALSE(find(StartupItems::list(), agent.id())->disabled);
    EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 0);
    for (const QJsonObject &run : mac.log())
        EXPECT_FALSE(run.value("root").toBool());
}

TEST(StartupItems, FailedFirstCommandStopsWithItsErrorTextOrItsStatus)
{
    SimMac mac;
    const StartupItem agent = *find(StartupItems::list(), "user:com.quarrygames.launcher.agent");
    mac.replaceProgram("/bin/launchctl", "echo \"$@\" >> \"$0.calls\"; exit 5");
    try {
        StartupItems::set(agent, false);
        // FAIL() returns from the test and does not throw, so the catch below cannot take it for
        // the expected error.
        FAIL() << "no error";
    } catch (const ZorError &e) {
        EXPECT_EQ(e.kind(), ZorError::Kind::Command);
        EXPECT_EQ(e.message(), "launchctl failed (5)");
    }
    QFile calls(mac.path("/bin/launchctl.calls"));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_EQ(calls.readAll(), "disable gui/501/com.quarrygames.launcher.agent\n") << "bootout is not run";

    // Now the program writes to its error output, and that text, without its line end, becomes the
    // message in place of the status.
    mac.replaceProgram("/bin/launchctl", "echo 'Could not find domain for' >&2; exit 113");
    try {
        StartupItems::set(agent, true);
        FAIL() << "no error";
    } catch (const ZorError &e) {
        EXPECT_EQ(e.message(), "Could not find domain for");
    }

    // A program that cannot be started at all has a message of its own, distinct from one that ran
    // and failed.
    QFile::remove(mac.path("/bin/launchctl"));
    try {
        StartupItems::set(agent, true);
        FAIL() << "no error";
    } catch (const ZorError &e) {
        EXPECT_TRUE(e.message().startsWith("The program /bin/launchctl could not be started")) << e.message().toStdString();
    }
}

TEST(StartupItems, SystemDaemonSwitchesBehindOnePromptAndACancelChangesNothing)
{
    SimMac mac;
    const StartupItem vpn = *find(StartupItems::list(), "system:com.shieldvpn.helper");

    mac.updateState("admin", [](QJsonObject &s) { s["prompt"] = "cancel"; });
    try {
        StartupItems::set(vpn, false);
        FAIL() << "no error";
    } catch (const ZorError &e) {
        EXPECT_EQ(e.kind(), ZorError::Kind::Admin);
        EXPECT_EQ(e.message(), "Cancelled: no administrator password was given.");
    }
    // The prompt comes before either command, so after a cancel there is neither an override nor
    // an unloaded job.
    EXPECT_EQ(overrideOf(mac, "system", vpn.label), "none");
    EXPECT_TRUE(isLoaded(mac, "system", vpn.label));

    mac.updateState("admin", [](QJsonObject &s) { s["prompt"] = "approve"; });
    mac.clearLog();
    StartupItems::set(vpn, false);
    // The cancelled prompt counts as well: one for it and one for this switch. Two commands ran,
    // so a prompt for each would have given three.
    EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 2);
    EXPECT_EQ(overrideOf(mac, "system", vpn.label), "disabled");
    EXPECT_FALSE(isLoaded(mac, "system", vpn.label));
    const QList<QStringList> runs = mac.runsOf("launchctl");
    EXPECT_EQ(runs, (QList<QStringList>{{"disable", "system/com.shieldvpn.helper"},
                                         {"bootout", "system/com.shieldvpn.helper"}}));

    StartupItems::set(vpn, true);
    EXPECT_EQ(mac.state("admin").value("prompts").toInt(), 3);
    EXPECT_TRUE(isLoaded(mac, "system", vpn.label));
    EXPECT_FALSE(find(StartupItems::list(), vpn.id())->disabled);
}

// A label or file name from a property list reaches launchctl as one argument,
// whether it runs as this user or behind the administrator prompt's shell.
TEST(StartupItems, HostileLabelsAndPathsStayOneArgumentAndRunNothingElse)
{
    SimMac mac;
    clearJobs(mac);
    // The shells the prompt starts have this test's HOME.
    const QStringList labels{
        "it's.agent", "say \"hi\".agent", "$(touch $HOME/pwned-subst)", "x; touch $HOME/pwned-semi",
        "two\nlines; touch $HOME/pwned-newline", "-rf", "`touch $HOME/pwned-tick`",
    };
    // Files are numbered because several labels contain a slash and could not be file names.
    int n = 0;
    for (const QString &label : labels) {
        writePlist(mac.home() + kUserAgents + QStringLiteral("/user-%1.plist").arg(n), job(label));
        // The file name holds blanks, quotes and a command of its own, because bootstrap passes
        // the path too. A file name cannot contain a slash, so the command uses a bare cd to reach
        // HOME, where the search at the end looks.
        writePlist(mac.path(QStringLiteral("/Library/LaunchDaemons/sys-%1 '$(cd; touch pwned-file)'.plist").arg(n)),
                   job(label));
        ++n;
    }
    const QList<StartupItem> items = StartupItems::list();
    // Each label is written once per folder, so 7 labels give 14 items; a smaller number would
    // mean a label was skipped or not read back.
    ASSERT_EQ(items.size(), 2 * labels.size());
    for (const StartupItem &item : items) {
        SCOPED_TRACE(item.id().toStdString());
        ASSERT_TRUE(labels.contains(item.label));
        // Off comes first: nothing is loaded after clearJobs, so the first bootout has no job to
        // unload and the switch must still succeed. Switching on then starts from a disabled job.
        for (bool enable : {false, true}) {
            mac.clearLog();
            EXPECT_NO_THROW(StartupItems::set(item, enable));
            const QString target = item.target();
            // The runs are compared as argument lists, not as joined text, so a label split at a
            // blank or a line break would show. The label "-rf" cannot pass for an option, as the
            // domain stands before it.
            const QList<QStringList> expected =
                enable ? QList<QStringList>{{"enable", target}, {"bootstrap", item.domain(), item.plist}}
                       : QList<QStringList>{{"disable", target}, {"bootout", target}};
            EXPECT_EQ(mac.runsOf("launchctl"), expected);
            EXPECT_EQ(overrideOf(mac, item.domain(), item.label), enable ? "enabled" : "disabled");
            EXPECT_EQ(isLoaded(mac, item.domain(), item.label), enable);
        }
    }
    // Each embedded command would leave a file starting with "pwned" in HOME, so one search covers
    // them all.
    const QStringList leftovers = QDir(qEnvironmentVariable("HOME")).entryList({"pwned*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(", ").toStdString();
}
