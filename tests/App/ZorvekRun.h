#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How a run of build/bin/zorvek ended and the lines it printed.
struct Outcome
{
    int status = -1; // -1 when it did not exit normally
    QStringList lines;
    QStringList notes; // what it wrote to standard error, line by line
};

// Runs build/bin/zorvek as a real process, with no input, and waits for it.
inline Outcome runZorvek(const QStringList &args,
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                         const QString &workingDir = QString())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), args);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, out.split(QLatin1Char('\n')),
            err.isEmpty() ? QStringList() : err.split(QLatin1Char('\n'))};
}
