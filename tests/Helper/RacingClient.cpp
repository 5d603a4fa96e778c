// helper_racer <socket> <mode> <served-exe> [args...]: tries to have the helper
// daemon run a command for a process other than the one it checks. It connects,
// then execs the served program (the process the daemon checks, which keeps the
// connection open), while other code uses the connection:
//   inherit  a child inherits the connection, waits until the exec is done and sends
//   presend  the request is sent before the exec, by the code that connected
//   handoff  the connection is passed to a child in flight (in no process's open
//            files), which takes it once a line arrives on its standard input
// The child prints "armed" once the exec is done, then "served <status>" when a
// reply came, or "refused" when the daemon closed the connection.
#include "Platform/HelperMessage.h"
#include "Platform/HelperSocket.h"

#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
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

// Waits for the greeting when one comes, sends the request, reads the reply.
int use(int fd, bool greeted)
{
    HelperSocket s(fd);
    QByteArray reply;
    if (greeted && s.receive(reply, HelperSocket::Clock::now() + 20s) == HelperSocket::Io::Closed) {
        say("refused");
        return 0;
    }
    if ((greeted && s.send(HelperMessage::encodeRequest(kRequest), HelperSocket::Clock::now() + 5s) != HelperSocket::Io::Ok)
        || s.receive(reply, HelperSocket::Clock::now() + 10s) != HelperSocket::Io::Ok) {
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
    } else {
        return 64;
    }
    ::execv(exe[0], exe.data());
    std::perror("helper_racer: exec");
    return 2;
}
