// helper_racer <socket> <mode> <served-exe> [args...]: tries to have the helper
// daemon run a command for a process other than the one it checks. It connects,
// then execs the served program (the process the daemon checks, which keeps the
// connection open), while other code uses the connection:
//   inherit  a child inherits the connection, waits until the exec is done and sends
//   presend  the request is sent before the exec, by the code that connected
//   handoff  the connection is passed to a child in flight (in no process's open
//            files), which takes it once a line arrives on its standard input
//   userns   as handoff, from inside a user and pid namespace of its own (the
//            process that connects and execs is pid 1 there), and the child names
//            pid 1 as the sender of its request, which the kernel lets it claim
//            and translates to the served program's pid for the daemon
// The child prints "armed" once the exec is done, then "served <status>" when a
// reply came, or "refused" when the daemon closed the connection. In userns mode
// the first line is "peer <pid>", the pid the daemon sees for the process it
// checks, or "no user namespace: <why>" (exit 3) when the kernel refuses one.
#include "Platform/HelperMessage.h"
#include "Platform/HelperSocket.h"

#include <QByteArray>
#include <QtEndian>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

const QStringList kRequest = {"/usr/bin/pmset", "-a", "displaysleep", "15"};

QByteArray exeOf(pid_t pid)
{
    char buf[4096];
    const ssize_t n = ::readlink(("/proc/" + QByteArray::number(pid) + "/exe").constData(), buf, sizeof buf);
    return n > 0 ? QByteArray(buf, n) : QByteArray();
}

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// In the child: waits until the parent runs the served program.
void waitForExec(pid_t parent, const QByteArray &served)
{
    while (exeOf(parent) != served)
        std::this_thread::sleep_for(1ms);
    say("armed");
}

// Sends one whole message in one go with the given sender's pid (and uid and gid
// 0), as SCM_CREDENTIALS lets a process claim what its namespace allows it.
bool sendAs(int fd, const QByteArray &message, pid_t pid)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(quint32(message.size()), bytes.data());
    bytes.append(message);
    iovec io{bytes.data(), size_t(bytes.size())};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_CREDENTIALS;
    c->cmsg_len = CMSG_LEN(sizeof(ucred));
    const ucred cred{pid, 0, 0};
    std::memcpy(CMSG_DATA(c), &cred, sizeof cred);
    if (::sendmsg(fd, &msg, MSG_NOSIGNAL) == bytes.size())
        return true;
    std::perror("helper_racer: sendmsg");
    return false;
}

// Waits for the greeting when one comes, sends the request (as `claimed` when
// given), reads the reply.
int use(int fd, bool greeted, pid_t claimed = 0)
{
    HelperSocket s(fd);
    QByteArray reply;
    if (greeted && s.receive(reply, HelperSocket::Clock::now() + 20s) == HelperSocket::Io::Closed) {
        say("refused");
        return 0;
    }
    const auto sent = [&] {
        if (claimed)
            return sendAs(fd, HelperMessage::encodeRequest(kRequest), claimed);
        return s.send(HelperMessage::encodeRequest(kRequest), HelperSocket::Clock::now() + 5s) == HelperSocket::Io::Ok;
    };
    if ((greeted && !sent()) || s.receive(reply, HelperSocket::Clock::now() + 10s) != HelperSocket::Io::Ok) {
        say("refused");
        return 0;
    }
    if (reply == HelperMessage::greeting() && s.receive(reply, HelperSocket::Clock::now() + 10s) != HelperSocket::Io::Ok) {
        say("refused");
        return 0;
    }
    const auto r = HelperMessage::decodeReply(reply);
    say("served " + QByteArray::number(r ? r->status : -1));
    return 0;
}

// A connection without close-on-exec: the served program will hold it as well.
int connectTo(const char *path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path, sizeof addr.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        std::perror("helper_racer: connect");
        std::exit(2);
    }
    return fd;
}

void passOn(int channel, int fd)
{
    char byte = 0;
    iovec io{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    if (::sendmsg(channel, &msg, 0) != 1)
        std::exit(2);
}

int takeOn(int channel)
{
    char byte;
    iovec io{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    if (::recvmsg(channel, &msg, 0) != 1 || !CMSG_FIRSTHDR(&msg))
        std::exit(2);
    int fd;
    std::memcpy(&fd, CMSG_DATA(CMSG_FIRSTHDR(&msg)), sizeof fd);
    return fd;
}

bool writeFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Enters a user namespace of its own, where this user is root, and a pid
// namespace whose first process is the next child. False (errno set) when the
// kernel refuses.
bool ownNamespaces()
{
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0 && writeFile("/proc/self/setgroups", "deny")
           && writeFile("/proc/self/uid_map", "0 " + uid + " 1") && writeFile("/proc/self/gid_map", "0 " + gid + " 1");
}

// The pid of this process in the pid namespace /proc shows, the daemon's.
pid_t outerPid()
{
    char buf[32] = {};
    return ::readlink("/proc/self", buf, sizeof buf - 1) > 0 ? pid_t(std::atol(buf)) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 64;
    const char *path = argv[1];
    const QByteArray mode = argv[2];
    const QByteArray served = argv[3];
    std::vector<char *> exe(argv + 3, argv + argc);
    exe.push_back(nullptr);
    const pid_t self = ::getpid();

    if (mode == "inherit") {
        const int fd = connectTo(path);
        if (::fork() == 0) {
            waitForExec(self, served);
            return use(fd, true);
        }
    } else if (mode == "presend") {
        const int fd = connectTo(path);
        HelperSocket s(::dup(fd));
        if (s.send(HelperMessage::encodeRequest(kRequest), HelperSocket::Clock::now() + 5s) != HelperSocket::Io::Ok)
            return 2;
    } else if (mode == "handoff") {
        int channel[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, channel) != 0)
            return 2;
        if (::fork() == 0) {
            ::close(channel[0]);
            waitForExec(self, served);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 2;
            return use(takeOn(channel[1]), true);
        }
        ::close(channel[1]);
        passOn(channel[0], connectTo(path));
        ::close(channel[0]);
    } else if (mode == "userns") {
        if (!ownNamespaces()) {
            say(QByteArray("no user namespace: ") + std::strerror(errno));
            return 3;
        }
        // The namespace's first process waits until its pid is told, so that
        // "peer" is always the first line.
        int told[2];
        if (::pipe(told) != 0)
            return 2;
        const pid_t first = ::fork();
        if (first < 0)
            return 2;
        if (first > 0) {
            ::close(told[0]);
            say("peer " + QByteArray::number(first));
            ::close(told[1]);
            int status = 0;
            ::waitpid(first, &status, 0);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
        }
        // Pid 1 of the new namespace: it ends with this program, and takes every
        // process of its namespace along.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(told[1]);
        char none;
        while (::read(told[0], &none, 1) < 0 && errno == EINTR) {
        }
        ::close(told[0]);
        const pid_t peer = outerPid();
        int channel[2];
        if (peer <= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, channel) != 0)
            return 2;
        if (::fork() == 0) {
            ::close(channel[0]);
            waitForExec(peer, served);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 2;
            return use(takeOn(channel[1]), true, 1);
        }
        ::close(channel[1]);
        passOn(channel[0], connectTo(path));
        ::close(channel[0]);
    } else {
        return 64;
    }
    ::execv(exe[0], exe.data());
    std::perror("helper_racer: exec");
    return 2;
}
