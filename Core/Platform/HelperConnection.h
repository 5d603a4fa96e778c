#pragma once

#include "Platform/HelperSocket.h"

#include <QString>
#include <QStringList>

#include <chrono>

// The program's connection to a helper daemon, named by its Mach service. Like
// launchd, the first call starts the service's registered, enabled daemon when
// nothing listens on its socket yet. Nothing is sent before the daemon's greeting:
// a daemon that closes the connection instead (it is leaving, refuses this
// process or has no room for it) has served nothing. Once the connection has
// failed, gone unserved or a reply has not come in time it stays so: every later
// call reports the same. Closed when destroyed.
class HelperConnection
{
public:
    struct Reply
    {
        bool timedOut = false; // no reply within the wait; nothing else is valid
        bool unserved = false; // closed before its greeting: nothing ran; nothing else is valid
        qint32 status = -1;    // -1 with the error's description when the connection failed
        QString text;
    };

    explicit HelperConnection(QString machService);

    // Sends one command's argument list and waits at most `wait` for its reply.
    Reply call(const QStringList &args, std::chrono::milliseconds wait);

private:
    static Reply timedOut();
    static Reply unserved();
    Reply connect(HelperSocket::Deadline deadline);
    Reply greeted(HelperSocket::Deadline deadline);
    Reply fail(const QString &description);
    HelperSocket::Io exchange(const QStringList &args, HelperSocket::Deadline deadline, QByteArray &reply);

    QString m_service;
    HelperSocket m_socket;
    QString m_error;
    bool m_unserved = false;
};
