// dig (DiG 9.10.6): one lookup through a resolver, answered from var/macsim/dns.json
// ({"resolvers": {<address>: {"ms", "spread"} | {"timeout": true} |
// {"forward": "127.0.0.1:<port>"}}}). A resolver with a time answers after about
// that long; one that is not listed, or times out, never answers; "forward" sends
// the query as one real UDP datagram to a DNS server on 127.0.0.0/8 (a test's)
// and reports its answer. Nothing is ever sent anywhere else. Without @server the
// Mac's own resolver is asked: the routed service's first DNS server, else the
// router. Of the answer only the header comments (with the reply's status) and the
// statistics are printed; +noall turns both off, +comments and +stats back on.
#include "MacSim.h"
#include "NetworkState.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QLocale>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>

using namespace MacSim;

namespace {

struct Options
{
    QString server; // empty: the Mac's own resolver
    QString name = QStringLiteral(".");
    int tries = 3;
    int time = 5; // seconds per try
    bool comments = true;
    bool stats = true;
};

struct Answer
{
    qint64 ms = 0;
    qint64 size = 0;
    QByteArray header; // the reply's 12 header bytes
};

void parse(const QStringList &args, Options &o)
{
    bool haveName = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(QLatin1Char('@'))) {
            o.server = a.mid(1);
        } else if (a.startsWith(QLatin1String("+tries="))) {
            o.tries = std::max(1, a.mid(7).toInt());
        } else if (a.startsWith(QLatin1String("+retry="))) {
            o.tries = std::max(0, a.mid(7).toInt()) + 1;
        } else if (a.startsWith(QLatin1String("+time="))) {
            o.time = std::max(1, a.mid(6).toInt());
        } else if (a == QLatin1String("+noall")) {
            o.comments = false;
            o.stats = false;
        } else if (a == QLatin1String("+nostats")) {
            o.stats = false;
        } else if (a == QLatin1String("+stats")) {
            o.stats = true;
        } else if (a == QLatin1String("+nocomments")) {
            o.comments = false;
        } else if (a == QLatin1String("+comments")) {
            o.comments = true;
        } else if (a.startsWith(QLatin1Char('+'))) {
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            if (QStringList{"-p", "-t", "-c", "-b", "-k", "-y", "-q"}.contains(a))
                ++i;
        } else if (!haveName) {
            o.name = a;
            haveName = true;
        }
    }
}

// The wire form of a question for the name's address (type A, class IN), with
// recursion desired. Empty when the name is not a legal domain name.
QByteArray query(quint16 id, const QString &name)
{
    QByteArray q;
    q.append(char(id >> 8)).append(char(id & 0xff));
    q.append("\x01\x00", 2);              // RD
    q.append("\x00\x01\x00\x00\x00\x00\x00\x00", 8); // one question
    const QByteArray ascii = name.toLatin1();
    for (const QByteArray &label : ascii.split('.')) {
        if (label.isEmpty())
            continue;
        if (label.size() > 63)
            return {};
        q.append(char(label.size())).append(label);
    }
    q.append('\0');
    q.append("\x00\x01\x00\x01", 4);
    return q.size() > 12 + 255 + 4 ? QByteArray() : q;
}

// Sends the question to a DNS server on the loopback network and waits for its
// answer, `tries` times at most `time` seconds each.
std::optional<Answer> forward(const QString &target, const Options &o)
{
    const qsizetype colon = target.lastIndexOf(QLatin1Char(':'));
    const QHostAddress address(target.left(colon));
    bool portOk = false;
    const int port = colon > 0 ? target.mid(colon + 1).toInt(&portOk) : 53;
    if (address.protocol() != QHostAddress::IPv4Protocol || !address.isLoopback() || (colon > 0 && !portOk)
        || port <= 0 || port > 65535) {
        err(QStringLiteral(";; macsim: not forwarding to %1: only DNS servers on 127.0.0.0/8 are asked\n").arg(target));
        return std::nullopt;
    }
    const quint16 id = quint16(QRandomGenerator::global()->bounded(65536));
    const QByteArray q = query(id, o.name);
    if (q.isEmpty())
        return std::nullopt;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    std::optional<Answer> answer;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0) {
        for (int attempt = 0; attempt < o.tries && !answer; ++attempt) {
            QElapsedTimer clock;
            clock.start();
            if (::send(fd, q.constData(), size_t(q.size()), 0) != q.size())
                break;
            const qint64 limit = qint64(o.time) * 1000;
            while (!answer && clock.elapsed() < limit) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, int(limit - clock.elapsed())) <= 0)
                    continue;
                char buffer[4096];
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got >= 12 && quint8(buffer[0]) == (id >> 8) && quint8(buffer[1]) == (id & 0xff))
                    answer = Answer{clock.elapsed(), qint64(got), QByteArray(buffer, 12)};
                else if (got < 0 && errno != EINTR)
                    break; // refused: nobody listens there
            }
        }
    }
    ::close(fd);
    return answer;
}

// An answer from the state: the resolver's time with its spread.
std::optional<Answer> simulated(const QJsonObject &resolver, const Options &o)
{
    if (resolver.isEmpty() || resolver.value(QStringLiteral("timeout")).toBool())
        return std::nullopt;
    const double spread = resolver.value(QStringLiteral("spread")).toDouble();
    const double ms = resolver.value(QStringLiteral("ms")).toDouble(20)
                      + (QRandomGenerator::global()->bounded(2.0) - 1) * spread;
    const qint64 whole = std::max<qint64>(1, std::llround(ms));
    if (whole >= qint64(o.time) * 1000)
        return std::nullopt;
    QThread::msleep(quint64(whole));
    // A response with recursion available and no error, one question, one answer
    // and the EDNS record.
    const quint16 id = quint16(QRandomGenerator::global()->bounded(65536));
    const char header[12] = {char(id >> 8), char(id & 0xff), char(0x81), char(0x80), 0, 1, 0, 1, 0, 0, 0, 1};
    // Header, question, one compressed address record and the EDNS record.
    return Answer{whole, qint64(o.name.size()) + 45, QByteArray(header, 12)};
}

// dig's comment lines for a reply's header: its status, flags and counts.
QString headerComments(const QByteArray &h)
{
    static const char *const statuses[] = {"NOERROR", "FORMERR", "SERVFAIL", "NXDOMAIN", "NOTIMP", "REFUSED",
                                           "YXDOMAIN", "YXRRSET", "NXRRSET", "NOTAUTH", "NOTZONE"};
    const quint8 a = quint8(h[2]), b = quint8(h[3]);
    const int rcode = b & 0x0f;
    const QString status = rcode < 11 ? QString::fromLatin1(statuses[rcode]) : QStringLiteral("RESERVED%1").arg(rcode);
    QStringList flags;
    const std::pair<bool, const char *> bits[] = {{(a & 0x80) != 0, "qr"}, {(a & 0x04) != 0, "aa"},
                                                  {(a & 0x02) != 0, "tc"}, {(a & 0x01) != 0, "rd"},
                                                  {(b & 0x80) != 0, "ra"}, {(b & 0x20) != 0, "ad"},
                                                  {(b & 0x10) != 0, "cd"}};
    for (const auto &[on, name] : bits)
        if (on)
            flags << QString::fromLatin1(name);
    const auto count = [&](int at) { return (quint8(h[at]) << 8) | quint8(h[at + 1]); };
    QString text = QStringLiteral(";; Got answer:\n;; ->>HEADER<<- opcode: QUERY, status: %1, id: %2\n")
                       .arg(status)
                       .arg(count(0));
    text += QStringLiteral(";; flags: %1; QUERY: %2, ANSWER: %3, AUTHORITY: %4, ADDITIONAL: %5\n")
                .arg(flags.join(QLatin1Char(' ')))
                .arg(count(4))
                .arg(count(6))
                .arg(count(8))
                .arg(count(10));
    if ((a & 0x01) && !(b & 0x80))
        text += QStringLiteral(";; WARNING: recursion requested but not available\n");
    return text + QLatin1Char('\n');
}

// The address the Mac's own resolver asks: the routed service's first DNS
// server, else its router.
QString systemResolver(const QString &root)
{
    const std::optional<QJsonObject> route = NetworkState::defaultRoute(root);
    if (!route)
        return QString();
    if (const std::optional<QJsonObject> service = NetworkState::routedService(root)) {
        const QJsonArray dns = service->value(QStringLiteral("dns")).toArray();
        if (!dns.isEmpty())
            return dns.first().toString();
    }
    return route->value(QStringLiteral("gateway")).toString();
}

int run(Context &ctx)
{
    Options o;
    parse(ctx.args, o);
    if (!o.server.isEmpty() && QHostAddress(o.server).isNull()) {
        err(QStringLiteral("dig: couldn't get address for '%1': not found\n").arg(o.server));
        return 10;
    }
    const QString server = o.server.isEmpty() ? systemResolver(ctx.root) : o.server;
    const QJsonObject resolver = loadState(ctx.root, QStringLiteral("dns"))
                                     .value(QStringLiteral("resolvers")).toObject().value(server).toObject();
    std::optional<Answer> answer;
    if (!server.isEmpty()) {
        if (resolver.contains(QStringLiteral("forward")))
            answer = forward(resolver.value(QStringLiteral("forward")).toString(), o);
        else
            answer = simulated(resolver, o);
    }
    if (!answer) {
        out(QStringLiteral(";; connection timed out; no servers could be reached\n"));
        return 9;
    }
    if (o.comments)
        out(headerComments(answer->header));
    if (o.stats) {
        const QString when = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd MMM dd HH:mm:ss t yyyy"));
        out(QStringLiteral(";; Query time: %1 msec\n;; SERVER: %2#53(%2)\n;; WHEN: %3\n;; MSG SIZE  rcvd: %4\n\n")
                .arg(answer->ms).arg(server, when).arg(answer->size));
    }
    return 0;
}

void layout(const InitContext &ctx)
{
    const auto time = [](double ms, double spread) { return QJsonObject{{"ms", ms}, {"spread", spread}}; };
    const QJsonObject resolvers{
        {"192.168.1.1", time(21, 6)},  {"1.1.1.1", time(11, 3)},        {"1.0.0.1", time(12, 3)},
        {"8.8.8.8", time(17, 4)},      {"8.8.4.4", time(18, 4)},        {"9.9.9.9", time(24, 5)},
        {"149.112.112.112", time(26, 5)}, {"208.67.222.222", time(31, 7)}, {"208.67.220.220", time(33, 7)},
    };
    saveState(ctx.root, QStringLiteral("dns"), QJsonObject{{"resolvers", resolvers}, {"flushes", 0}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("dig"), {QStringLiteral("/usr/bin/dig")}, run, layout);
