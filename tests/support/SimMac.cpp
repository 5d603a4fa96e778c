/*
 * Builds a throwaway simulated Mac by running the macsim program, then points this process and its
 * children at it through environment variables and the SystemRoot and Paths settings. Tests
 * arrange the machine through JSON state files under var/macsim and check what happened through
 * the log in the same folder. These settings belong to the whole process, so only one SimMac
 * should be alive at a time.
 */
#include "support/SimMac.h"

#include "Platform/SystemRoot.h"
#include "System/Paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString stateFile(const QString &root, const QString &name)
{
    return root + QStringLiteral("/var/macsim/") + name + QStringLiteral(".json");
}

// Ends every process running an executable inside the simulated Mac (its
// applications, opened by a test or by the code under test), so none outlives it.
void endProcessesOf(const QString &root)
{
    // The closing slash keeps a sibling folder out: with root /tmp/a/mac, a program in /tmp/a/mac2
    // doesn't match.
    const QString inside = root + QLatin1Char('/');
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // /proc also holds entries that aren't processes, such as "self"; toInt leaves number
        // false for those. An exe link that can't be read gives an empty target, which doesn't
        // match either.
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number && QFile::symLinkTarget(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")).startsWith(inside))
            kill(pid, SIGKILL);
    }
}

} // namespace

SimMac::SimMac(const QString &machine)
{
    m_root = m_dir.path() + QStringLiteral("/mac");
    m_data = m_dir.path() + QStringLiteral("/data");
    QProcess p;
    p.start(QStringLiteral(ZORVEK_MACSIM), {QStringLiteral("init"), m_root, QStringLiteral("--machine"), machine});
    // -1 waits without limit, where Qt's default would give up after 30 seconds.
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        ADD_FAILURE() << "macsim init failed: " << p.readAllStandardError().toStdString();

    // Beside the simulated Mac and not in it, so files that libraries put under HOME don't mix
    // with the simulated user's own.
    const QString linuxHome = m_dir.path() + QStringLiteral("/linux-home");
    QDir().mkpath(linuxHome);
    QDir().mkpath(m_data);
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", linuxHome.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (linuxHome + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (linuxHome + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (linuxHome + "/.cache").toLocal8Bit());
    qputenv("ZORVEK_SYSTEM_ROOT", m_root.toLocal8Bit());
    qputenv("ZORVEK_DATA_DIR", m_data.toLocal8Bit());
    SystemRoot::setRoot(m_root);
    Paths::setSupport(m_data);
}

SimMac::~SimMac()
{
    // Runs before the members are destroyed, so the processes are gone when m_dir removes the
    // folder they run from.
    endProcessesOf(m_root);
    qputenv("HOME", m_oldHome);
    qunsetenv("ZORVEK_SYSTEM_ROOT");
    qunsetenv("ZORVEK_DATA_DIR");
}

QString SimMac::home() const
{
    return SystemRoot::home();
}

QJsonObject SimMac::state(const QString &name) const
{
    QFile f(stateFile(m_root, name));
    // A missing file reads as an empty object, as does one that isn't a JSON object.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void SimMac::setState(const QString &name, const QJsonObject &state)
{
    // Replaced whole, as macsim does, so that a program watching the file never
    // reads half of it.
    QSaveFile f(stateFile(m_root, name));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QJsonDocument(state).toJson());
        f.commit();
    }
}

void SimMac::updateState(const QString &name, const std::function<void(QJsonObject &)> &change)
{
    // With no state file yet, change starts from an empty object and the file is created.
    QJsonObject s = state(name);
    change(s);
    setState(name, s);
}

QList<QJsonObject> SimMac::log() const
{
    QList<QJsonObject> lines;
    QFile f(m_root + QStringLiteral("/var/macsim/log.jsonl"));
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    // Each line is one JSON object; the piece after the last newline is empty and is skipped.
    for (const QByteArray &l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(l).object();
    return lines;
}

QList<QStringList> SimMac::runsOf(const QString &tool) const
{
    QList<QStringList> runs;
    for (const QJsonObject &o : log()) {
        if (o.value(QStringLiteral("tool")).toString() != tool)
            continue;
        QStringList args;
        for (const QJsonValue &v : o.value(QStringLiteral("args")).toArray())
            args << v.toString();
        runs << args;
    }
    return runs;
}

void SimMac::clearLog()
{
    QFile::remove(m_root + QStringLiteral("/var/macsim/log.jsonl"));
}

// A failed ASSERT_TRUE returns from this function only; the calling test records the failure and
// goes on.
void SimMac::replaceProgram(const QString &macPath, const QByteArray &script) const
{
    QFile f(path(macPath));
    // If the path is a symbolic link, this removes the link itself, so the script isn't written
    // through it into its target.
    f.remove();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + script + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ShellResult SimMac::tool(const QString &name, const QStringList &args, bool asRoot) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORVEK_SYSTEM_ROOT"), m_root);
    // The variable is removed for an ordinary run so that a value inherited from the test's
    // environment can't make it a root run.
    if (asRoot)
        env.insert(QStringLiteral("MACSIM_UID"), QStringLiteral("0"));
    else
        env.remove(QStringLiteral("MACSIM_UID"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZORVEK_MACSIM), QStringList{name} + args);
    p.waitForFinished(-1);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

QString SimMac::defaultsRead(const QString &domain, const QString &key) const
{
    return tool(QStringLiteral("defaults"), {QStringLiteral("read"), domain, key}).out;
}
