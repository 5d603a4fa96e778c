// softwareupdate: only `--install-rosetta --agree-to-license`, which root may run on
// Apple silicon. It installs Rosetta 2 (arch.json's "rosetta" turns true, so
// `arch -x86_64` works from then on) unless var/macsim/softwareupdate.json says
// {"rosettaFails": true}; each install counts in its "rosettaInstalls".
#include "MacSim.h"

using namespace MacSim;

namespace {

// Command line, caller and machine are checked in that order, and a failed check prints its
// message and returns 1 before any state changes. After that run updates two state files in turn:
// softwareupdate, which decides the outcome and keeps the count, then arch, which records a
// success. layout writes the starting softwareupdate state, so a fresh simulated Mac has no forced
// failure and a count of 0.
int usage()
{
    err(QStringLiteral("usage: softwareupdate <cmd> [<args> ...]\n\n"
                       "** Manage Rosetta:\n"
                       "\t--install-rosetta\tInstall Rosetta 2\n"
                       "\t--agree-to-license\tAgree to the software license agreement without user interaction.\n"));
    return 1;
}

int run(Context &ctx)
{
    if (!ctx.args.contains(QStringLiteral("--install-rosetta")))
        return usage();
    // Any other argument ends in the usage text, so `--install-rosetta --list` installs nothing.
    // Order and repeats of the two known options make no difference.
    for (const QString &a : ctx.args)
        if (a != QLatin1String("--install-rosetta") && a != QLatin1String("--agree-to-license"))
            return usage();
    if (!ctx.args.contains(QStringLiteral("--agree-to-license"))) {
        err(QStringLiteral("softwareupdate: the license must be agreed to: run again with --agree-to-license.\n"));
        return 1;
    }
    if (!ctx.asRoot) {
        err(QStringLiteral("softwareupdate: Installing Rosetta 2 requires root privileges.\n"));
        return 1;
    }
    if (!ctx.machine.value(QStringLiteral("appleSilicon")).toBool()) {
        err(QStringLiteral("Installing Rosetta 2 on this system is not supported.\n"));
        return 1;
    }
    out(QStringLiteral("By using the agreetolicense option, you are agreeing that you have run this tool with the "
                       "license only option and have read and agreed to the terms.\n"
                       "If you do not agree, press CTRL-C and cancel this process immediately.\n"));
    // The callback hands its decision out through this captured variable, so it may be read only
    // after updateState returns. Missing keys read as false and 0, so a first install stores 1; a
    // forced failure leaves the count as it was.
    bool fails = false;
    updateState(ctx.root, QStringLiteral("softwareupdate"), [&](QJsonObject &s) {
        fails = s.value(QStringLiteral("rosettaFails")).toBool();
        if (!fails)
            s.insert(QStringLiteral("rosettaInstalls"), s.value(QStringLiteral("rosettaInstalls")).toInt() + 1);
    });
    if (fails) {
        err(QStringLiteral("Install of Rosetta 2 failed: the package could not be downloaded.\n"));
        return 1;
    }
    // This comes last so that a failed install leaves arch untouched. Repeating an install sets
    // the same true again, while the count goes from 1 to 2.
    updateState(ctx.root, QStringLiteral("arch"), [](QJsonObject &s) { s.insert(QStringLiteral("rosetta"), true); });
    out(QStringLiteral("Install of Rosetta 2 finished successfully\n"));
    return 0;
}

void layout(const InitContext &ctx)
{
    saveState(ctx.root, QStringLiteral("softwareupdate"),
              QJsonObject{{QStringLiteral("rosettaFails"), false}, {QStringLiteral("rosettaInstalls"), 0}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("softwareupdate"), {QStringLiteral("/usr/sbin/softwareupdate")}, run, layout);
