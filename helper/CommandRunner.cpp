/*
 * Starts the program named by the first argument, waits for it under a time limit and turns the
 * way it ended into a reply. Messages name the macOS path that was asked for, while the process is
 * started from the mapped one.
 */
#include "CommandRunner.h"

#include "Platform/SystemRoot.h"

#include <QProcess>

namespace CommandRunner {

HelperMessage::Reply run(const QStringList &args, std::chrono::milliseconds limit)
{
    const QString path = args.value(0);
    QProcess p;
    p.setProgram(SystemRoot::path(path));
    p.setArguments(args.mid(1));
    // A command that reads its input meets end of file at once instead of waiting until the limit.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1))
        return {-1, QStringLiteral("The program %1 could not be started: %2").arg(path, p.errorString())};
    if (!p.waitForFinished(int(limit.count()))) {
        p.kill();
        // Waits for the killed process to be gone before `p` is destroyed.
        p.waitForFinished(-1);
        return {-1, QStringLiteral("%1 did not end within %2 seconds and was stopped.")
                        .arg(path)
                        .arg(double(limit.count()) / 1000.0)};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    const qint32 status = p.exitCode();
    if (status == 0 && p.exitStatus() == QProcess::NormalExit)
        return {0, out};
    return {status, err.isEmpty() ? out : err};
}

} // namespace CommandRunner
