#pragma once

#include "System/ShellResult.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A fresh simulated Mac in a temporary folder, made by `macsim init`, for one test.
// While it lives, the program's system root, HOME and data folder point into it,
// so that no test touches the real home folder or this machine's settings.
class SimMac
{
public:
    explicit SimMac(const QString &machine = QStringLiteral("laptop"));
    ~SimMac();
    SimMac(const SimMac &) = delete;
    SimMac &operator=(const SimMac &) = delete;

    QString root() const { return m_root; }
    QString home() const;           // the simulated user's home
    QString dataDir() const { return m_data; }
    QString tempDir() const { return m_dir.path(); }
    QString path(const QString &macPath) const { return m_root + macPath; }

    // macsim's state files (var/macsim/<name>.json).
    QJsonObject state(const QString &name) const;
    void setState(const QString &name, const QJsonObject &state);
    void updateState(const QString &name, const std::function<void(QJsonObject &)> &change);

    // Every tool run recorded by macsim since the last clearLog().
    QList<QJsonObject> log() const;
    // The runs of one tool, each as its argument list.
    QList<QStringList> runsOf(const QString &tool) const;
    void clearLog();

    // Puts a shell script in place of a program at its macOS path.
    void replaceProgram(const QString &macPath, const QByteArray &script) const;

    // Runs one of the simulated Mac's tools directly (not through the program).
    ShellResult tool(const QString &name, const QStringList &args, bool asRoot = false) const;

    // The simulated user's defaults, read through the simulated `defaults` tool.
    QString defaultsRead(const QString &domain, const QString &key) const;

private:
    QTemporaryDir m_dir;
    QString m_root;
    QString m_data;
    QByteArray m_oldHome;
};
