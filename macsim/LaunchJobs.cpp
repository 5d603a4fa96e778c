// The launchd jobs of a fresh simulated Mac: a few third-party ones, one in each
// launchd folder (the user's agents, every user's agents, the system daemons),
// one switched off, and one of Apple's own; and launchd's view of them in
// var/macsim/launchd.json (what is loaded, which overrides are set).
#include "MacSim.h"

#include "Platform/Plist.h"

#include <QFile>
#include <QJsonArray>

using namespace MacSim;

namespace {

// One property list to write. `keys` holds what differs between jobs; write() adds the label and
// RunAtLoad.
struct Job
{
    QString folder; // inside the root; "~" for the user's home
    QString label;
    QVariantMap keys;
    // Written as a binary property list instead of through Plist::writeFile(), so that the sample
    // has both ways of storing one.
    bool binary = false;
};

// The form for a job with arguments: the first entry is the program's path, the rest is passed to
// it.
QVariantMap arguments(const QStringList &args)
{
    return {{QStringLiteral("ProgramArguments"), QVariantList(args.begin(), args.end())}};
}

// The form for a job that names only its executable and passes no arguments.
QVariantMap program(const QString &path)
{
    return {{QStringLiteral("Program"), path}};
}

void write(const InitContext &ctx, const Job &job)
{
    // Only the "~" is cut off, so the slash after it still separates the parts: for a user "sam",
    // "~/Library/LaunchAgents" becomes "/Users/sam/Library/LaunchAgents" below the root. The
    // folders must exist already; init() makes them before it runs the layout steps.
    const QString folder = job.folder.startsWith(QLatin1Char('~'))
                               ? ctx.root + QStringLiteral("/Users/") + ctx.machine.value(QStringLiteral("user")).toString()
                                     + job.folder.mid(1)
                               : ctx.root + job.folder;
    QVariantMap keys = job.keys;
    // Replaces any label in `keys`, so that the label inside the file and the file's name agree.
    keys.insert(QStringLiteral("Label"), job.label);
    keys.insert(QStringLiteral("RunAtLoad"), true);
    const QString path = folder + QLatin1Char('/') + job.label + QStringLiteral(".plist");
    if (!job.binary) {
        Plist::writeFile(path, keys);
        return;
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Plist::toBinary(keys));
}

void layout(const InitContext &ctx)
{
    // These labels are repeated in the launchd state below; a job added or renamed here needs its
    // entry there changed as well.
    const QList<Job> jobs{
        {"~/Library/LaunchAgents", "com.quarrygames.launcher.agent",
         arguments({"/Applications/Quarry Launcher.app/Contents/MacOS/quarry-agent", "--background"})},
        {"~/Library/LaunchAgents", "net.cloudvault.syncd",
         program("/Applications/CloudVault.app/Contents/MacOS/cloudvault-syncd"), true},
        {"/Library/LaunchAgents", "com.pedalworks.wheelhub.agent",
         program("/Library/Application Support/PedalWorks/WheelHub.app/Contents/MacOS/WheelHub")},
        {"/Library/LaunchAgents", "com.apple.mrt.uiagent",
         program("/Library/Apple/System/Library/CoreServices/MRTAgent.app/Contents/MacOS/MRTAgent")},
        {"/Library/LaunchDaemons", "com.shieldvpn.helper",
         arguments({"/Library/PrivilegedHelperTools/com.shieldvpn.helper", "--daemon"})},
    };
    for (const Job &job : jobs)
        write(ctx, job);

    // The domain of the user's login session, "gui/501" when the machine facts give no numeric
    // uid. Jobs from both LaunchAgents folders are entered under it, the daemon under "system".
    const QString gui = QStringLiteral("gui/") + QString::number(ctx.machine.value(QStringLiteral("uid")).toInt(501));
    // net.cloudvault.syncd is the job switched off: it has a file and a disabled override but is
    // not among the loaded ones. Overrides may also name jobs that have no file here, such as
    // com.openssh.sshd. The value false for com.apple.smbd is an override too, one that says the
    // job is not disabled.
    const QJsonObject domains{
        {gui, QJsonObject{{"disabled", QJsonObject{{"net.cloudvault.syncd", true}}},
                          {"loaded", QJsonArray{"com.quarrygames.launcher.agent", "com.pedalworks.wheelhub.agent",
                                                "com.apple.mrt.uiagent"}}}},
        {"system", QJsonObject{{"disabled", QJsonObject{{"com.apple.ftpd", true},
                                                        {"com.apple.mdmclient.daemon.runatboot", true},
                                                        {"com.openssh.sshd", true},
                                                        {"com.apple.smbd", false}}},
                               {"loaded", QJsonArray{"com.shieldvpn.helper"}}}},
    };
    saveState(ctx.root, QStringLiteral("launchd"), QJsonObject{{"domains", domains}});
}

} // namespace

MACSIM_LAYOUT(layout);
