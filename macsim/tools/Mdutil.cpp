// mdutil: Spotlight indexing per volume, kept in var/macsim/mdutil.json
// ({"volumes": {path: indexing on}}).
#include "MacSim.h"

using namespace MacSim;

namespace {

// Gives an empty object when the key is missing, which makes each volume unknown to run().
QJsonObject volumes(const QString &root)
{
    return loadState(root, QStringLiteral("mdutil")).value(QStringLiteral("volumes")).toObject();
}

// The enabled text has a space before its newline and the disabled text has none; keep that if
// output is compared exactly.
QString stateLine(bool on)
{
    return on ? QStringLiteral("\tIndexing enabled. \n") : QStringLiteral("\tIndexing disabled.\n");
}

int usage()
{
    err(QStringLiteral("Usage: mdutil -pEsa -i (on|off) -d volume ...\n"));
    return 1;
}

int run(Context &ctx)
{
    bool all = false, status = false;
    std::optional<bool> indexing;
    QStringList paths;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("-a"))
            all = true;
        else if (a == QLatin1String("-s"))
            status = true;
        else if (a == QLatin1String("-i")) {
            // With -i as the last argument value() yields an empty string, which is neither word
            // and so ends in the usage text.
            const QString v = ctx.args.value(++i);
            if (v != QLatin1String("on") && v != QLatin1String("off"))
                return usage();
            indexing = v == QLatin1String("on");
        } else if (a.startsWith(QLatin1Char('-')))
            return usage();
        else
            paths << a;
    }
    const QJsonObject known = volumes(ctx.root);
    // Replaces any volumes named on the command line with the stored ones, in key order.
    if (all)
        paths = known.keys();
    if (paths.isEmpty() || (!status && !indexing))
        return usage();
    int failed = 0;
    for (const QString &p : paths) {
        out(p + QStringLiteral(":\n"));
        // Paths are compared as typed with the stored keys. An unknown one counts as a failure,
        // but the volumes after it are still handled.
        if (!known.contains(p)) {
            out(QStringLiteral("\tError: unknown indexing state.\n"));
            ++failed;
            continue;
        }
        // When both -s and -i are given, -i wins: the change is made and the line printed below
        // shows the new state.
        if (!indexing) {
            out(stateLine(known.value(p).toBool()));
            continue;
        }
        if (!ctx.asRoot) {
            err(QStringLiteral("\tError: Operation not permitted.  (-1)\n"));
            ++failed;
            continue;
        }
        // Edits the state handed in by the update, not the `known` snapshot, so changes made for
        // earlier volumes in this loop are kept.
        updateState(ctx.root, QStringLiteral("mdutil"), [&](QJsonObject &s) {
            QJsonObject v = s.value(QStringLiteral("volumes")).toObject();
            v.insert(p, *indexing);
            s.insert(QStringLiteral("volumes"), v);
        });
        out(stateLine(*indexing));
    }
    return failed ? 1 : 0;
}

// Seeds the two volumes that run() will recognise, both with indexing on.
void layout(const InitContext &ctx)
{
    saveState(ctx.root, QStringLiteral("mdutil"),
              QJsonObject{{"volumes", QJsonObject{{"/", true}, {"/System/Volumes/Data", true}}}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("mdutil"), {QStringLiteral("/usr/bin/mdutil")}, run, layout);
