// open: opens applications, web addresses and files. What it was asked to open is
// recorded in var/macsim/opened.json as {"opened": [{"kind", "target"}...]};
// an application bundle's executable is started as a process of its own, and the
// bundle's last-used date (spotlight.json) becomes now.
#include "MacSim.h"

#include "Platform/AppBundle.h"
#include "Platform/Spotlight.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

using namespace MacSim;

namespace {

// The scheme must start the text and cannot contain a slash, so "mailto:x" is an address and
// "a/b:c" is not.
bool isAddress(const QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(target).hasMatch();
}

// Appends in the order of opening and keeps repeats, so the same target opened twice has two
// entries.
void record(const Context &ctx, const QString &kind, const QString &target)
{
    updateState(ctx.root, QStringLiteral("opened"), [&](QJsonObject &state) {
        QJsonArray opened = state.value(QStringLiteral("opened")).toArray();
        opened.append(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("target"), target}});
        state.insert(QStringLiteral("opened"), opened);
    });
}

bool launch(const QString &bundle)
{
    const QString exe = AppBundle::executableOf(bundle);
    if (!QFileInfo(exe).isExecutable())
        return false;
    // Started detached, so the application outlives this run. Its streams go to the null device;
    // inherited ones would let it hold the caller's output pipe open after this tool has ended.
    QProcess p;
    p.setProgram(exe);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    return p.startDetached();
}

int openOne(const Context &ctx, const QString &target)
{
    const QString path = hostPath(ctx, target);
    const QFileInfo info(path);
    // An existing file wins over an address, so a file named "a:b" is opened as a file.
    if (!info.exists() && isAddress(target)) {
        record(ctx, QStringLiteral("url"), target);
        return 0;
    }
    if (!info.exists()) {
        err(QStringLiteral("The file %1 does not exist.\n").arg(QFileInfo(target).absoluteFilePath()));
        return 1;
    }
    if (info.isDir() && info.suffix() == QLatin1String("app")) {
        // Recorded before the launch, so a bundle that fails to start is in the list too. The
        // last-used date changes only after a successful start. The record holds the target as
        // typed, not the host path.
        record(ctx, QStringLiteral("app"), target);
        if (!launch(info.absoluteFilePath())) {
            err(QStringLiteral("The application cannot be opened because its executable is missing.\n"));
            return 1;
        }
        Spotlight::noteOpened(info.absoluteFilePath());
        return 0;
    }
    record(ctx, QStringLiteral("file"), target);
    return 0;
}

int run(Context &ctx)
{
    QStringList targets;
    for (const QString &a : ctx.args)
        if (!a.startsWith(QLatin1Char('-')))
            targets << a;
    if (targets.isEmpty()) {
        err(QStringLiteral("Usage: open [-e] [-t] [-f] [-W] [-R] [-n] [-g] [-h] [-s <partial SDK name>]"
                           "[-b <bundle identifier>] [-a <application>] [-u URL] [filenames] [--args arguments]\n"));
        return 1;
    }
    int status = 0;
    for (const QString &t : targets)
        status = qMax(status, openOne(ctx, t));
    return status;
}

} // namespace

MACSIM_TOOL(QStringLiteral("open"), {QStringLiteral("/usr/bin/open")}, run, {});
