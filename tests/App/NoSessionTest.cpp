// The real program as a user without a desktop session starts it: no session bus,
// no display, an empty home. Each mode ends as it should, and nothing it started
// keeps running after it.
#include "Pictures.h"

#include "support/SimMac.h"

#include "Snapshot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Stray
{
    pid_t pid;
    QString name;
};

// The processes now this process's children. As a subreaper, this process is
// handed whatever a child of its leaves running when that child ends; those that
// have ended since are reaped here.
QList<Stray> strays()
{
    QList<Stray> running;
    const QByteArray self = QByteArray::number(getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile f(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!number || !f.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."; the name may hold spaces and brackets.
        const QByteArray stat = f.readAll();
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        const QList<QByteArray> rest = stat.mid(close + 2).split(' ');
        if (open < 0 || close < open || rest.size() < 2 || rest[1] != self)
            continue;
        if (rest[0] == "Z")
            waitpid(pid, nullptr, WNOHANG);
        else
            running.append({pid, QString::fromUtf8(stat.mid(open + 1, close - open - 1))});
    }
    return running;
}

QString names(const QList<Stray> &list)
{
    QStringList out;
    for (const Stray &s : list)
        out << s.name + QLatin1Char(' ') + QString::number(s.pid);
    return out.join(QStringLiteral(", "));
}

} // namespace

TEST(NoSession, EveryModeEndsAsItShouldAndLeavesNothingRunning)
{
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    SimMac mac;
    QTemporaryDir home, runtime;
    const QString shots = mac.tempDir() + QStringLiteral("/shots");

    // Only what a login without a desktop gives, and the sanitizers' settings.
    const QProcessEnvironment drawing = drawingEnvironment();
    QProcessEnvironment env;
    for (const QString &name : drawing.keys())
        if (name.endsWith(QLatin1String("SAN_OPTIONS")))
            env.insert(name, drawing.value(name));
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("ZORVEK_SYSTEM_ROOT"), mac.root());

    struct Case { QStringList args; int status; };
    const QList<Case> cases = {
        {{"--status"}, 0},
        {{"--apply", "app-nap-off"}, 0},
        {{"--revert", "app-nap-off"}, 0},
        {{"--diagnose"}, 0},
        {{"--ask", "Is my Mac ready for games?"}, 0},
        {{"--snapshot", shots}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZORVEK_BIN_DIR "/zorvek"), c.args);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(240000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "killed by signal " << p.exitCode();
        EXPECT_EQ(p.exitCode(), c.status) << p.readAllStandardError().toStdString();
        const QList<Stray> left = strays();
        EXPECT_TRUE(left.isEmpty()) << names(left).toStdString();
        for (const Stray &s : left) {
            kill(s.pid, SIGKILL);
            waitpid(s.pid, nullptr, 0);
        }
    }

    // Every picture was written and is a picture.
    const QStringList written = QDir(shots).entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_EQ(written.size(), Snapshot::pages().size() + 4) << written.join(' ').toStdString();
    for (const QString &file : written)
        EXPECT_FALSE(QImage(shots + QLatin1Char('/') + file).isNull()) << file.toStdString();
}
