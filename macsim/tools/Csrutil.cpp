// csrutil: System Integrity Protection's status, kept in var/macsim/csrutil.json
// ("status": "enabled", "disabled" or "custom").
#include "MacSim.h"

using namespace MacSim;

namespace {

// Builds the long report for the "custom" status. Which protections are off is fixed here and not
// read from the state.
QString customReport(bool silicon)
{
    QStringList names{"Apple Internal", "Kext Signing", "Filesystem Protections", "Debugging Restrictions",
                      "DTrace Restrictions", "NVRAM Protections", "BaseSystem Verification"};
    // These three exist only on Apple silicon, so the report has ten lines there and seven on
    // Intel.
    if (silicon)
        names << "Boot-arg Restrictions" << "Kernel Integrity Protections" << "Authenticated Root Requirement";
    QString text = QStringLiteral("System Integrity Protection status: unknown (Custom Configuration).\n\n"
                                  "Configuration:\n");
    for (const QString &n : names) {
        const bool off = n == QLatin1String("Kext Signing") || n == QLatin1String("Debugging Restrictions");
        text += QStringLiteral("\t%1: %2\n").arg(n, off ? QStringLiteral("disabled") : QStringLiteral("enabled"));
    }
    return text + QStringLiteral("\nThis is an unsupported configuration, likely to break in the future and "
                                 "leave your machine in an unknown state.\n");
}

// Only the first argument is looked at. No argument reads as an empty text and so gets the usage
// text as well.
int run(Context &ctx)
{
    if (ctx.args.value(0) != QLatin1String("status")) {
        err(QStringLiteral("usage: csrutil <command>\nAvailable commands:\n    status\n"));
        return 64;
    }
    // Only "custom" and "disabled" change the answer; a missing status or any other text is
    // reported as enabled.
    const QString status = loadState(ctx.root, QStringLiteral("csrutil")).value(QStringLiteral("status")).toString();
    if (status == QLatin1String("custom"))
        out(customReport(ctx.machine.value(QStringLiteral("appleSilicon")).toBool()));
    else
        out(QStringLiteral("System Integrity Protection status: %1.\n")
                .arg(status == QLatin1String("disabled") ? status : QStringLiteral("enabled")));
    return 0;
}

// Saves the machine's starting status for run to read later. A machine whose "sip" fact is missing
// or no text starts as enabled.
void layout(const InitContext &ctx)
{
    saveState(ctx.root, QStringLiteral("csrutil"),
              QJsonObject{{"status", ctx.machine.value(QStringLiteral("sip")).toString(QStringLiteral("enabled"))}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("csrutil"), {QStringLiteral("/usr/bin/csrutil")}, run, layout);
