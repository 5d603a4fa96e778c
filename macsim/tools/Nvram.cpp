// nvram: firmware variables kept in var/macsim/nvram.json ({"variables": {name: value}}).
// Values are texts as nvram prints them, with bytes outside printable ASCII as %XX.
#include "MacSim.h"

using namespace MacSim;

namespace {

QJsonObject variables(const QString &root)
{
    return loadState(root, QStringLiteral("nvram")).value(QStringLiteral("variables")).toObject();
}

// Does one complete read, edit and write per call, so arguments already carried out stay in effect
// when a later one fails.
void change(const Context &ctx, const std::function<void(QJsonObject &)> &fn)
{
    updateState(ctx.root, QStringLiteral("nvram"), [&](QJsonObject &s) {
        QJsonObject vars = s.value(QStringLiteral("variables")).toObject();
        fn(vars);
        s.insert(QStringLiteral("variables"), vars);
    });
}

int notPermitted(const QString &what, const QString &name)
{
    err(QStringLiteral("nvram: Error %1 variable - '%2': (iokit/common) not permitted\n").arg(what, name));
    return 1;
}

int run(Context &ctx)
{
    if (ctx.args.isEmpty()) {
        err(QStringLiteral("nvram: usage: nvram [-x] [-p] [-f filename] [-d name] [-c] name[=value] ...\n"));
        return 1;
    }
    // Recognised only as the first argument; whatever follows it is ignored.
    if (ctx.args.first() == QLatin1String("-p")) {
        const QJsonObject vars = variables(ctx.root);
        for (auto it = vars.begin(); it != vars.end(); ++it)
            out(it.key() + QLatin1Char('\t') + it.value().toString() + QLatin1Char('\n'));
        return 0;
    }
    int status = 0;
    // Arguments take effect from left to right. A missing variable sets the status to 1 and the
    // loop goes on, but a refused change returns at once and drops the rest.
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("-d")) {
            const QString name = ctx.args.value(++i);
            if (!ctx.asRoot)
                return notPermitted(QStringLiteral("deleting"), name);
            // Removing a name that is not there does nothing and is not reported.
            change(ctx, [&](QJsonObject &vars) { vars.remove(name); });
            continue;
        }
        // The first equals sign splits the argument, so "boot-args=-v debug=1" sets boot-args to
        // "-v debug=1". Text that starts with one has no name and is looked up as a variable
        // instead.
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        if (eq > 0) {
            const QString name = a.left(eq);
            if (!ctx.asRoot)
                return notPermitted(QStringLiteral("setting"), name);
            change(ctx, [&](QJsonObject &vars) { vars.insert(name, a.mid(eq + 1)); });
            continue;
        }
        // Loaded afresh for each lookup, so that "a=1 a" run as root prints the value it has just
        // set.
        const QJsonObject vars = variables(ctx.root);
        if (!vars.contains(a)) {
            err(QStringLiteral("nvram: Error getting variable - '%1': (iokit/common) data was not found\n").arg(a));
            status = 1;
            continue;
        }
        out(a + QLatin1Char('\t') + vars.value(a).toString() + QLatin1Char('\n'));
    }
    return status;
}

void layout(const InitContext &ctx)
{
    QJsonObject vars{{"SystemAudioVolume", "%80"}, {"boot-args", ""}};
    // Present only on machines described as Apple silicon; elsewhere asking for it reports that no
    // data was found.
    if (ctx.machine.value(QStringLiteral("appleSilicon")).toBool())
        vars.insert("auto-boot", "true");
    saveState(ctx.root, QStringLiteral("nvram"), QJsonObject{{"variables", vars}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("nvram"), {QStringLiteral("/usr/sbin/nvram")}, run, layout);
