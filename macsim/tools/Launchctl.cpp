// launchctl: the persistent on/off overrides and the loaded jobs of launchd's
// domains, kept in var/macsim/launchd.json:
// {"domains": {"system": {"disabled": {<label>: true|false}, "loaded": [<label>...]},
//              "gui/501": {...}}}. Changing the system domain, or another user's,
// needs the simulated root user. A job is bootstrapped from its property list.
#include "MacSim.h"

#include "Platform/Plist.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace MacSim;

namespace {

// Names the state document that each load and update in these helpers goes through, so
// print-disabled reads back what enable and disable wrote.
const QString kState = QStringLiteral("launchd");

// Returns 64 so that a caller can end with `return usage(...)` and have the text and the exit
// status agree.
int usage(const QString &line)
{
    err(QStringLiteral("Usage: launchctl %1\n").arg(line));
    return 64;
}

// "system", "gui/<uid>" or "user/<uid>"; empty when the text names no domain.
QString domainOf(const QString &text)
{
    // Anchored at both ends, so "gui/501" is accepted while "gui/" and "gui/501/x" give the empty
    // string that callers test for.
    static const QRegularExpression domain(QStringLiteral("^(system|(gui|user)/\\d+)$"));
    return domain.match(text).hasMatch() ? text : QString();
}

// A service target, <domain>/<label>, split into its parts.
bool splitTarget(const QString &target, QString &domain, QString &label)
{
    // The domain's inner group does not capture, which keeps the label in group 2. The label is
    // all that follows the domain's slash, further slashes included: "system/a/b" gives "system"
    // and "a/b". A bare "system" or "gui/501" does not match, because the label needs at least one
    // character.
    static const QRegularExpression form(QStringLiteral("^(system|(?:gui|user)/\\d+)/(.+)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(target);
    if (!m.hasMatch())
        return false;
    domain = m.captured(1);
    label = m.captured(2);
    return true;
}

// Whether this run may change the domain: root may change any, a user only
// their own GUI and user domains.
bool mayChange(const Context &ctx, const QString &domain)
{
    if (ctx.asRoot)
        return true;
    // A machine description without a numeric uid counts as user 501. With that uid "gui/501" and
    // "user/501" may be changed, while "system" and "gui/502" are refused.
    const QString uid = QString::number(ctx.machine.value(QStringLiteral("uid")).toInt(501));
    return domain == QStringLiteral("gui/") + uid || domain == QStringLiteral("user/") + uid;
}

// A missing level reads as an empty object, so a domain that was never changed simply has nothing
// disabled and nothing loaded.
QJsonObject domainState(const QJsonObject &state, const QString &domain)
{
    return state.value(QStringLiteral("domains")).toObject().value(domain).toObject();
}

// Runs `change` on one domain inside a single state update. QJsonObject::value returns copies, so
// the edited domain has to be put back into `domains`, and that into the state, or the change
// would be lost. The domain is written back even when the callback leaves it as it was, which
// creates an empty entry for a new one. Callbacks hand results out through captured locals.
void changeDomain(const Context &ctx, const QString &domain, const std::function<void(QJsonObject &)> &change)
{
    updateState(ctx.root, kState, [&](QJsonObject &state) {
        QJsonObject domains = state.value(QStringLiteral("domains")).toObject();
        QJsonObject d = domains.value(domain).toObject();
        change(d);
        domains.insert(domain, d);
        state.insert(QStringLiteral("domains"), domains);
    });
}

// Compares whole JSON values, so the label must match exactly, including case.
bool loaded(const QJsonObject &domain, const QString &label)
{
    return domain.value(QStringLiteral("loaded")).toArray().contains(label);
}

// Lists the stored overrides only: a label that was enabled explicitly shows as enabled, and one
// without an override does not appear. Reading needs no permission check, so any well-formed
// domain may be asked for.
int printDisabled(const Context &ctx)
{
    const QString domain = domainOf(ctx.args.value(1));
    if (ctx.args.size() != 2 || domain.isEmpty())
        return usage(QStringLiteral("print-disabled <domain-target>"));
    const QJsonObject disabled =
        domainState(loadState(ctx.root, kState), domain).value(QStringLiteral("disabled")).toObject();
    QString text = QStringLiteral("disabled services = {\n");
    // Both texts go to one arg() call, so a label that happens to contain "%2" is not itself
    // substituted.
    for (auto it = disabled.begin(); it != disabled.end(); ++it)
        text += QStringLiteral("\t\"%1\" => %2\n")
                    .arg(it.key(), it.value().toBool() ? QStringLiteral("disabled") : QStringLiteral("enabled"));
    text += QStringLiteral("}\n");
    out(text);
    return 0;
}

// Handles both verbs, which differ only in the stored flag and the messages. The list of loaded
// jobs is left alone, so disabling a job that is loaded does not unload it; it only makes a later
// bootstrap fail.
int setEnabled(const Context &ctx, bool enable)
{
    const QString verb = enable ? QStringLiteral("enable") : QStringLiteral("disable");
    QString domain, label;
    if (ctx.args.size() != 2 || !splitTarget(ctx.args[1], domain, label)) {
        err(QStringLiteral("Unrecognized target specifier.\n"));
        return usage(verb + QStringLiteral(" <service-target>"));
    }
    if (!mayChange(ctx, domain)) {
        err(QStringLiteral("%1 failed: 1: Operation not permitted\n").arg(enable ? "Enable" : "Disable"));
        return 1;
    }
    changeDomain(ctx, domain, [&](QJsonObject &d) {
        QJsonObject disabled = d.value(QStringLiteral("disabled")).toObject();
        // Enabling stores false instead of removing the key, so the override persists and
        // print-disabled goes on listing the label.
        disabled.insert(label, !enable);
        d.insert(QStringLiteral("disabled"), disabled);
    });
    return 0;
}

// Returns the code it prints, so message and exit status cannot differ. The hint about root is
// added only for code 5 and only when the run is not root already.
int bootstrapFailed(const Context &ctx, int code, const QString &reason)
{
    QString text = QStringLiteral("Bootstrap failed: %1: %2\n").arg(code).arg(reason);
    if (!ctx.asRoot && code == 5)
        text += QStringLiteral("Try re-running the command as root for richer errors.\n");
    err(text);
    return code;
}

// The job's label from its property list; empty when it has none.
QString labelIn(const Context &ctx, const QString &plistPath)
{
    // No value from the reader and a root that is not a dictionary both end like a missing label,
    // which leaves callers one empty case to handle.
    const std::optional<QVariant> job = Plist::readFile(hostPath(ctx, plistPath));
    if (!job || job->typeId() != QMetaType::QVariantMap)
        return QString();
    // A label of another type is rejected, not converted: toString() would otherwise turn the
    // integer 5 into the label "5".
    const QVariant label = job->toMap().value(QStringLiteral("Label"));
    return label.typeId() == QMetaType::QString ? label.toString() : QString();
}

int bootstrap(const Context &ctx)
{
    const QString domain = domainOf(ctx.args.value(1));
    if (ctx.args.size() != 3 || domain.isEmpty())
        return usage(QStringLiteral("bootstrap <domain-target> <service-path>"));
    // Checked before the property list is read. A refused domain reports the same error 5 as an
    // unusable list, whereas bootout reports 1 for it.
    if (!mayChange(ctx, domain))
        return bootstrapFailed(ctx, 5, QStringLiteral("Input/output error"));
    const QString label = labelIn(ctx, ctx.args[2]);
    if (label.isEmpty())
        return bootstrapFailed(ctx, 5, QStringLiteral("Input/output error"));
    // Set by the callback, because the check for a loaded or disabled job must look at the same
    // state that the label is then added to.
    int status = 0;
    changeDomain(ctx, domain, [&](QJsonObject &d) {
        // Already loaded, or switched off: launchd refuses to load it.
        if (loaded(d, label) || d.value(QStringLiteral("disabled")).toObject().value(label).toBool()) {
            status = 5;
            return;
        }
        // Reached only when the label is absent, so bootstrapping keeps the list free of
        // duplicates.
        QJsonArray list = d.value(QStringLiteral("loaded")).toArray();
        list.append(label);
        d.insert(QStringLiteral("loaded"), list);
    });
    return status == 0 ? 0 : bootstrapFailed(ctx, status, QStringLiteral("Input/output error"));
}

int bootout(const Context &ctx)
{
    QString domain, label;
    // The empty branch is deliberate: splitTarget has already filled in domain and label.
    // Otherwise the domain comes from the first argument and the label from the property list
    // named by the second.
    if (ctx.args.size() == 2 && splitTarget(ctx.args[1], domain, label)) {
    } else if (ctx.args.size() == 3 && !domainOf(ctx.args[1]).isEmpty()) {
        domain = ctx.args[1];
        label = labelIn(ctx, ctx.args[2]);
        if (label.isEmpty()) {
            err(QStringLiteral("Boot-out failed: 5: Input/output error\n"));
            return 5;
        }
    } else {
        return usage(QStringLiteral("bootout <domain-target> [service-path1 service-path2 ...] | <service-target>"));
    }
    if (!mayChange(ctx, domain)) {
        err(QStringLiteral("Boot-out failed: 1: Operation not permitted\n"));
        return 1;
    }
    bool found = false;
    changeDomain(ctx, domain, [&](QJsonObject &d) {
        QJsonArray list = d.value(QStringLiteral("loaded")).toArray();
        // Walks backwards so that removing an entry does not shift those still to be visited, and
        // goes on after a match so that each copy of the label goes.
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            if (list[i].toString() == label) {
                list.removeAt(i);
                found = true;
            }
        d.insert(QStringLiteral("loaded"), list);
    });
    // Known only after the update has run, since the list is searched there. The disabled
    // overrides play no part, so a disabled job can still be booted out.
    if (!found) {
        err(QStringLiteral("Boot-out failed: 3: No such process\n"));
        return 3;
    }
    return 0;
}

// The subcommand stays in args[0], so the argument counts tested by the handlers include it: a
// size of 2 means one operand. Without arguments value(0) is empty and only the usage text is
// printed.
int run(Context &ctx)
{
    const QString sub = ctx.args.value(0);
    if (sub == QLatin1String("print-disabled"))
        return printDisabled(ctx);
    if (sub == QLatin1String("enable") || sub == QLatin1String("disable"))
        return setEnabled(ctx, sub == QLatin1String("enable"));
    if (sub == QLatin1String("bootstrap"))
        return bootstrap(ctx);
    if (sub == QLatin1String("bootout"))
        return bootout(ctx);
    if (!sub.isEmpty())
        err(QStringLiteral("Unrecognized subcommand: %1\n").arg(sub));
    return usage(QStringLiteral("<subcommand> ... | help [subcommand]"));
}

} // namespace

MACSIM_TOOL(QStringLiteral("launchctl"), {QStringLiteral("/bin/launchctl")}, run, {});
