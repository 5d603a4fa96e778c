#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// The one running copy of the graphical program under a name (one per user and
// data folder). A second start hands "reopen" to the running copy and ends; the
// running copy announces it. Only the same user can reach the channel.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);

    // True when this process is now the running copy and listens; false when a
    // running copy answered and was asked to reopen.
    bool claim();

    // Asks the copy running under the name to reopen; false when none answers.
    static bool requestReopen(const QString &name);

    Q_SIGNAL void reopenRequested();

private:
    QString m_name;
    QLocalServer m_server;
};
