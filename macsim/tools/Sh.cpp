// sh: the simulated Mac's /bin/sh. Runs the real bash, with the simulated Mac's
// tools first on PATH and every tool's macOS path (/usr/bin/defaults...) defined as
// a function that runs the simulated tool, so scripts never reach this machine's own.
#include "MacSim.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace MacSim;

namespace {

// layout writes the prelude here and run points bash at it, so both must get the path from this
// one function.
QString preludePath(const QString &root)
{
    return stateDir(root) + QStringLiteral("/sh-prelude.bash");
}

int run(Context &ctx)
{
    // This becomes argv[0]. It has to be "bash": when started under the name "sh", bash does not
    // read BASH_ENV, and the prelude would be ignored.
    QStringList bashArgs{QStringLiteral("bash")};
    QStringList rest = ctx.args;
    bool haveScript = false;
    while (!rest.isEmpty()) {
        const QString a = rest.first();
        if (a == QLatin1String("-c")) {
            rest.removeFirst();
            if (rest.isEmpty()) {
                err(QStringLiteral("sh: -c: option requires an argument\n"));
                return 2;
            }
            // Only the command text is taken. What follows stays in rest and becomes $0, $1 and so
            // on, so it must not be parsed as options.
            bashArgs << QStringLiteral("-c") << rest.takeFirst();
            haveScript = true;
            break;
        }
        if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            bashArgs << rest.takeFirst();
            continue;
        }
        break;
    }
    // An absolute path is tried on this machine first, and only if absent there is it looked up
    // below the simulated root. The name in rest stays as the caller wrote it, so $0 does not show
    // the root.
    if (!haveScript && !rest.isEmpty()) {
        // sh <file> [args]: the file's text runs with $0 set to the file.
        QFile f(rest.first().startsWith(QLatin1Char('/')) && !QFile::exists(rest.first())
                    ? ctx.root + rest.first()
                    : rest.first());
        if (!f.open(QIODevice::ReadOnly)) {
            err(QStringLiteral("sh: %1: No such file or directory\n").arg(rest.first()));
            return 127;
        }
        bashArgs << QStringLiteral("-c") << QString::fromUtf8(f.readAll());
        haveScript = true;
    }
    // After -c, bash takes the next argument as $0. With none given it would report itself as
    // "bash", so "sh" is supplied.
    if (haveScript && rest.isEmpty())
        rest << QStringLiteral("sh");
    bashArgs << rest;

    // The prelude's functions expand this variable when they are called, so it must be in the
    // environment bash inherits.
    qputenv("ZORVEK_SYSTEM_ROOT", ctx.root.toLocal8Bit());
    qputenv("BASH_ENV", preludePath(ctx.root).toLocal8Bit());
    const QString path = QStringList{ctx.root + "/usr/bin", ctx.root + "/bin", ctx.root + "/usr/sbin",
                                     ctx.root + "/sbin", qEnvironmentVariable("PATH")}
                             .join(QLatin1Char(':'));
    qputenv("PATH", path.toLocal8Bit());
    if (ctx.asRoot)
        qputenv("MACSIM_UID", "0");

    std::vector<QByteArray> storage;
    // argv below holds bare pointers into these byte arrays, so storage must stay alive and
    // unchanged until execv.
    for (const QString &a : bashArgs)
        storage.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execv("/bin/bash", argv.data());
    // Reached only when execv fails, since on success bash replaces this process.
    err(QStringLiteral("sh: cannot run bash: %1\n").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return 126;
}

void layout(const InitContext &ctx)
{
    QString prelude = QStringLiteral("# Written by macsim init: the simulated Mac's tools by their macOS paths.\n");
    // Writes one function per registered path. "/usr/bin/pmset" gives a function of that name
    // running "$ZORVEK_SYSTEM_ROOT/usr/bin/pmset" with the caller's arguments. The root stays a
    // variable, so it is not fixed in the file.
    for (const Tool &t : tools()) {
        for (const QString &p : t.paths)
            prelude += QStringLiteral("function %1 { \"$ZORVEK_SYSTEM_ROOT%1\" \"$@\"; }\n").arg(p);
    }
    QFile f(preludePath(ctx.root));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(prelude.toUtf8());
}

} // namespace

MACSIM_TOOL(QStringLiteral("sh"), {QStringLiteral("/bin/sh")}, run, layout);
