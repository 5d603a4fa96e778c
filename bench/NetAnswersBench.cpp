// The program's HTTP clients against hostile servers on 127.0.0.1: a huge answer
// (a 512 MB chat reply, a 64 MB streamed reply, a 300 MB sign-in start answer, a
// 400 MB update feed) and a trickle of one byte a second. Each case runs in a
// child process of its own, so that its peak memory (ru_maxrss) and wall time are
// its own. Goals: a huge answer ends at its size bound within moments and takes
// tens of MB, not GBs; a trickle ends at its time-out (60 s for a question, 15 s
// for the sign-in start, 20 s for the update check).
#include "Assistant/AIClient.h"
#include "Assistant/Keychain.h"
#include "Assistant/ZorAgent.h"
#include "Platform/SecretStore.h"
#include "Platform/SystemRoot.h"
#include "System/Paths.h"
#include "Updates/Account.h"
#include "Updates/Updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// What the server sends to every request. Its length is never announced: the
// body ends when the connection closes, so that only counting can stop it.
struct Script
{
    QByteArray contentType;
    QByteArray prefix;
    QByteArray filler; // repeated until the body reaches `size`
    QByteArray suffix;
    qint64 size = 0;
    bool trickle = false; // one byte a second
};

Script hugeChat(qint64 size)
{
    return {"application/json", R"({"choices":[{"message":{"role":"assistant","content":")", QByteArray(4096, 'a'),
            R"("}}]})", size};
}

Script hugeStream(qint64 size)
{
    const QByteArray event = "data: {\"choices\":[{\"delta\":{\"content\":\"" + QByteArray(960, 'w') + "\"}}]}\n\n";
    return {"text/event-stream", {}, event, "data: [DONE]\n\n", size};
}

Script hugeText(const QByteArray &contentType, qint64 size)
{
    return {contentType, "{\"x\":\"", QByteArray(4096, 'z'), "\"}", size};
}

Script trickle(const QByteArray &contentType)
{
    return {contentType, {}, QByteArray(64, ' '), {}, 1 << 20, true};
}

bool sendAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A server on 127.0.0.1 that makes its answers as it sends them, so that it never
// holds a huge body itself. One thread per connection.
class Generator
{
public:
    explicit Generator(Script script)
        : m_script(std::move(script))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&at), sizeof at);
        ::listen(m_fd, 16);
        socklen_t length = sizeof at;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&at), &length);
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this] { acceptLoop(); });
    }
    ~Generator()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
        while (m_open > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    quint16 port() const { return m_port; }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++m_open;
            std::thread([this, client] {
                serve(client);
                ::close(client);
                --m_open;
            }).detach();
        }
    }

    void serve(int fd)
    {
        // The request: its head and the body its length names.
        QByteArray request;
        char buffer[65536];
        for (;;) {
            const qsizetype end = request.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = request.left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const qint64 length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                if (request.size() >= end + 4 + length)
                    break;
            }
            pollfd p{fd, POLLIN, 0};
            if (m_stop || ::poll(&p, 1, 1000) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, n);
        }
        const Script &s = m_script;
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + s.contentType + "\r\nConnection: close\r\n\r\n";
        if (!sendAll(fd, head.constData(), head.size()))
            return;
        qint64 sent = 0;
        const auto piece = [&](const QByteArray &bytes) {
            const qint64 n = std::min<qint64>(bytes.size(), s.size - sent);
            if (s.trickle) {
                for (qint64 i = 0; i < n && !m_stop; ++i) {
                    if (!sendAll(fd, bytes.constData() + i, 1))
                        return false;
                    ++sent;
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                }
                return !m_stop;
            }
            if (!sendAll(fd, bytes.constData(), n))
                return false;
            sent += n;
            return true;
        };
        if (!piece(s.prefix))
            return;
        while (sent < s.size - s.suffix.size())
            if (!piece(s.filler.left(int(std::min<qint64>(s.filler.size(), s.size - s.suffix.size() - sent)))))
                return;
        piece(s.suffix);
    }

    Script m_script;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_open{0};
    std::thread m_thread;
};

// A key for Groq only, or no key at all.
class Keys : public SecretStore
{
public:
    explicit Keys(bool groq) : m_groq(groq) {}
    std::optional<QByteArray> read(const QString &, const QString &account) override
    {
        if (m_groq && account == QLatin1String("groq"))
            return QByteArray("gsk-bench");
        return std::nullopt;
    }
    bool write(const QString &, const QString &, const QString &, const QByteArray &) override { return false; }
    bool remove(const QString &, const QString &) override { return false; }

private:
    bool m_groq;
};

template<typename T>
QString outcome(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    try {
        future.waitForFinished();
        return QStringLiteral("answered");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// One case in this (child) process; prints what it ended with.
int child(const QString &which, const QString &root, quint16 port)
{
    int argc = 1;
    char name[] = "bench";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    SystemRoot::setRoot(root);
    Paths::setSupport(root + QStringLiteral("/data"));
    qputenv("ZORVEK_AI_TEST_SERVER", QByteArray("http://127.0.0.1:") + QByteArray::number(port));
    // A streamed reply needs a provider with a key; the shared service is never streamed.
    Keys keys(which.startsWith(QLatin1String("stream")));
    Keychain::setStore(&keys);

    const QJsonArray messages{QJsonObject{{"role", "user"}, {"content", "Why is my Mac hot?"}}};
    QString result;
    if (which.startsWith(QLatin1String("ask"))) {
        AIClient client;
        try {
            client.complete(messages, {});
            result = QStringLiteral("answered");
        } catch (const std::exception &e) {
            result = QString::fromUtf8(e.what());
        }
    } else if (which.startsWith(QLatin1String("stream"))) {
        // As the Ask panel does: the text so far, cleaned by the agent, handed to the
        // main thread.
        QObject shown;
        QString latest;
        AIClient client;
        const bool raw = which.contains(QLatin1String("raw"));
        QFuture<ChatReply> reply = client.completeAsync(messages, {}, [&](const QString &soFar) {
            const QString clean = raw ? soFar : ZorAgent::cleanAnswer(soFar);
            QMetaObject::invokeMethod(&shown, [&latest, clean] { latest = clean; }, Qt::QueuedConnection);
        });
        result = outcome(reply);
        QCoreApplication::processEvents();
    } else if (which.startsWith(QLatin1String("signin"))) {
        result = outcome(Account::start());
    } else if (which.startsWith(QLatin1String("feed"))) {
        result = outcome(Updater::check());
    }
    std::fprintf(stderr, "  %s: %s\n", which.toUtf8().constData(), result.left(160).toUtf8().constData());
    Keychain::setStore(nullptr);
    return 0;
}

struct Run
{
    double seconds = 0;
    double peakMB = 0;
    bool capped = false;
};

Run spawnChild(const char *self, const QString &which, const QString &root, quint16 port, int capSeconds)
{
    const QByteArray w = which.toUtf8(), r = root.toUtf8(), p = QByteArray::number(port);
    char childFlag[] = "--child";
    char *argv[] = {const_cast<char *>(self), childFlag, const_cast<char *>(w.constData()),
                    const_cast<char *>(r.constData()), const_cast<char *>(p.constData()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0)
        return {};
    Run run;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(capSeconds)) {
            run.capped = true;
            ::kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

const char *g_self = nullptr;

struct Mac
{
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/mac");

    explicit Mac(quint16 port)
    {
        QProcess::execute(QStringLiteral(ZORVEK_MACSIM), {QStringLiteral("init"), root});
        QDir().mkpath(root + QStringLiteral("/data"));
        qputenv("ZORVEK_SYSTEM_ROOT", root.toLocal8Bit());
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("ZORVEK_DATA_DIR", (root + QStringLiteral("/data")).toLocal8Bit());
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
        for (const auto &[key, value] : {std::pair{"updateFeed", base + "/feed/"}, std::pair{"accountServer", base}})
            QProcess::execute(QStringLiteral(ZORVEK_MACSIM),
                              {QStringLiteral("defaults"), QStringLiteral("write"), QStringLiteral("dev.zorvek.mac"),
                               QString::fromLatin1(key), QStringLiteral("-string"), value});
    }
};

void measure(benchmark::State &state, const QString &which, const Script &script, int capSeconds)
{
    Generator server(script);
    const Mac mac(server.port());
    for (auto _ : state) {
        const Run run = spawnChild(g_self, which, mac.root, server.port(), capSeconds);
        state.SetIterationTime(run.seconds);
        state.counters["peak_MB"] = run.peakMB;
        state.counters["seconds"] = run.seconds;
        state.counters["capped"] = run.capped ? 1 : 0;
    }
}

constexpr qint64 MB = 1 << 20;

} // namespace

BENCHMARK_CAPTURE(measure, ask_512MB, QStringLiteral("ask"), hugeChat(512 * MB), 200)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(measure, stream_64MB, QStringLiteral("stream"), hugeStream(64 * MB), 200)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// The same with the text handed over as it came, not cleaned first.
BENCHMARK_CAPTURE(measure, stream_raw_64MB, QStringLiteral("stream-raw"), hugeStream(64 * MB), 200)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(measure, signin_300MB, QStringLiteral("signin"), hugeText("application/json", 300 * MB), 200)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(measure, feed_400MB, QStringLiteral("feed"), hugeText("application/json", 400 * MB), 200)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// A trickle never ends by itself: capped at 100 s (150 s for the stream, whose
// keyed provider and then the shared service are each given their time-out).
BENCHMARK_CAPTURE(measure, ask_trickle, QStringLiteral("ask-trickle"), trickle("application/json"), 100)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(measure, stream_trickle, QStringLiteral("stream-trickle"), trickle("text/event-stream"), 150)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(measure, signin_trickle, QStringLiteral("signin-trickle"), trickle("application/json"), 100)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(measure, feed_trickle, QStringLiteral("feed-trickle"), trickle("application/json"), 100)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return child(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]), quint16(std::atoi(argv[4])));
    g_self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
