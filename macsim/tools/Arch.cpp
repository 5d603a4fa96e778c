// arch: runs a program for an architecture. Intel code runs natively on an Intel
// Mac, and on Apple silicon only while Rosetta is installed (var/macsim/arch.json).
#include "MacSim.h"

using namespace MacSim;

namespace {

// Takes -x86_64 /bin/ls as the wanted architecture x86_64 and the program /bin/ls, checks the
// architecture against the Mac's processor and Rosetta, then runs the program. Without arguments
// it only prints the Mac's own architecture.
int run(Context &ctx)
{
    const bool silicon = ctx.machine.value(QStringLiteral("appleSilicon")).toBool();
    QStringList args = ctx.args;
    if (args.isEmpty()) {
        out(silicon ? QStringLiteral("arm64\n") : QStringLiteral("i386\n"));
        return 0;
    }
    QString wanted;
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')))
        wanted = args.takeFirst().mid(1);
    if (args.isEmpty()) {
        err(QStringLiteral("usage: arch\n       arch {-arch_name | -arch arch_name} ... [-c] [-d envname] ... "
                           "[-e envname=value] ... [-h] prog [arg ...]\n"));
        return 1;
    }
    const QString program = args.takeFirst();
    const bool intel = wanted == QLatin1String("x86_64") || wanted == QLatin1String("i386");
    // Read from the saved state at each call, so a change to arch.json counts from the next run
    // on; a missing value means no Rosetta.
    const bool rosetta = loadState(ctx.root, QStringLiteral("arch")).value(QStringLiteral("rosetta")).toBool();
    if (silicon && intel && !rosetta) {
        err(QStringLiteral("arch: posix_spawnp: %1: Bad CPU type in executable\n").arg(program));
        return 1;
    }
    // There is no translation in this direction, so an Intel Mac refuses arm64 whatever the state
    // says.
    if (!silicon && (wanted == QLatin1String("arm64") || wanted == QLatin1String("arm64e"))) {
        err(QStringLiteral("arch: posix_spawnp: %1: Bad CPU type in executable\n").arg(program));
        return 1;
    }
    return runProgram(ctx, program, args, ctx.asRoot);
}

// Copies the machine's Rosetta flag into the state, which run reads in place of the machine's own.
void layout(const InitContext &ctx)
{
    saveState(ctx.root, QStringLiteral("arch"),
              QJsonObject{{"rosetta", ctx.machine.value(QStringLiteral("rosetta")).toBool()}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("arch"), {QStringLiteral("/usr/bin/arch")}, run, layout);
