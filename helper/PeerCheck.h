#pragma once

#include "Platform/HelperSocket.h"

#include <QList>
#include <QString>

#include <sys/types.h>

// Establishes which process is at the other end of a helper connection, before
// anything it sends is read. The peer is the process the kernel recorded when the
// connection was made, held as a pidfd where the kernel has SO_PEERPIDFD, so that
// its pid cannot pass to another process while it is checked. It passes when it
// runs as the registered user from the served executable in the daemon's own user
// and pid namespaces (only then does the sender's pid of each later message name
// it alone: a process with a user namespace of its own may claim any pid of a pid
// namespace it made, which the kernel translates for the reader), when it holds the
// connection's socket and no other process does (a fork of it that has not yet
// run another program aside), and when nothing has arrived on the connection yet:
// bytes sent before the process became the served program were written by other
// code. Owns the pidfd.
class PeerCheck
{
public:
    explicit PeerCheck(const HelperSocket &socket);
    ~PeerCheck();
    PeerCheck(const PeerCheck &) = delete;
    PeerCheck &operator=(const PeerCheck &) = delete;

    // The peer's process id; 0 when the kernel recorded none or it has ended.
    pid_t pid() const { return m_pid; }
    uid_t uid() const { return m_uid; }

    // Empty when the peer passes; otherwise why it does not.
    QString refusal(uid_t uid, const QString &exe) const;

    // The processes that hold the socket with this inode among their open files.
    static QList<pid_t> holders(quint64 inode);
    // The executable `pid` runs; empty when it cannot be read.
    static QString executableOf(pid_t pid);

private:
    // Empty when the peer runs in this process's user and pid namespaces;
    // otherwise why it does not, or why that cannot be told.
    QString foreignNamespace() const;
    bool stillRunning() const;
    bool forkOfPeer(pid_t other, const QString &exe) const;

    const HelperSocket &m_socket;
    int m_pidfd = -1;
    pid_t m_pid = 0;
    uid_t m_uid = 0;
};
