// ping: answers from the simulated Mac's state (var/macsim/ping.json) and never
// sends a packet. Each host has a reply time in ms with a random spread, a loss
// chance in percent, or "timeout": true; names resolve through "names".
#include "MacSim.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>

using namespace MacSim;

namespace {

struct Options
{
    QString host;
    int count = 1; // a simulated ping always stops
    double waitMs = 10000;
    bool quiet = false;
};

bool parse(const QStringList &args, Options &o)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == QLatin1String("-c") || a == QLatin1String("-W") || a == QLatin1String("-i")
             || a == QLatin1String("-t") || a == QLatin1String("-s")) && hasValue) {
            const QString v = args[++i];
            if (a == QLatin1String("-c"))
                o.count = std::max(1, v.toInt());
            else if (a == QLatin1String("-W"))
                o.waitMs = v.toDouble();
        } else if (a == QLatin1String("-q")) {
            o.quiet = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            if (a != QLatin1String("-n"))
                return false;
        } else {
            o.host = a;
        }
    }
    return !o.host.isEmpty();
}

QString ms(double v)
{
    return QString::number(v, 'f', 3);
}

int run(Context &ctx)
{
    Options o;
    if (!parse(ctx.args, o)) {
        err(QStringLiteral("usage: ping [-AaDdfnoQqRrv] [-c count] [-G sweepmaxsize] [-g sweepminsize]\n"
                           "            [-h sweepincrsize] [-i wait] [-l preload] [-M mask | time] [-m ttl]\n"
                           "            [-p pattern] [-S src_addr] [-s packetsize] [-t timeout]\n"
                           "            [-W waittime] [-z tos] host\n"));
        return 64;
    }
    const QJsonObject state = loadState(ctx.root, QStringLiteral("ping"));
    static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QString ip = o.host;
    if (!ipv4.match(o.host).hasMatch()) {
        ip = state.value(QStringLiteral("names")).toObject().value(o.host.toLower()).toString();
        if (ip.isEmpty()) {
            err(QStringLiteral("ping: cannot resolve %1: Unknown host\n").arg(o.host));
            return 68;
        }
    }
    const QJsonObject hosts = state.value(QStringLiteral("hosts")).toObject();
    const QJsonObject reply = hosts.contains(o.host) ? hosts.value(o.host).toObject()
                              : hosts.contains(ip)   ? hosts.value(ip).toObject()
                                                     : state.value(QStringLiteral("default")).toObject();

    QString text = QStringLiteral("PING %1 (%2): 56 data bytes\n").arg(o.host, ip);
    QList<double> times;
    QRandomGenerator *random = QRandomGenerator::global();
    for (int seq = 0; seq < o.count; ++seq) {
        if (reply.value(QStringLiteral("timeout")).toBool()
            || random->bounded(100.0) < reply.value(QStringLiteral("loss")).toDouble())
            continue;
        const double spread = reply.value(QStringLiteral("spread")).toDouble();
        const double t = std::max(0.05, reply.value(QStringLiteral("ms")).toDouble(20) + (random->bounded(2.0) - 1) * spread);
        if (t > o.waitMs)
            continue;
        times << t;
        if (!o.quiet)
            text += QStringLiteral("64 bytes from %1: icmp_seq=%2 ttl=%3 time=%4 ms\n")
                        .arg(ip).arg(seq).arg(reply.value(QStringLiteral("ttl")).toInt(57)).arg(ms(t));
    }
    const double loss = double(o.count - times.size()) / o.count * 100;
    text += QStringLiteral("\n--- %1 ping statistics ---\n").arg(o.host);
    text += QStringLiteral("%1 packets transmitted, %2 packets received, %3% packet loss\n")
                .arg(o.count).arg(times.size()).arg(QString::number(loss, 'f', 1));
    if (!times.isEmpty()) {
        double sum = 0, squares = 0;
        for (double t : times)
            sum += t;
        const double avg = sum / times.size();
        for (double t : times)
            squares += (t - avg) * (t - avg);
        text += QStringLiteral("round-trip min/avg/max/stddev = %1/%2/%3/%4 ms\n")
                    .arg(ms(*std::min_element(times.begin(), times.end())), ms(avg),
                         ms(*std::max_element(times.begin(), times.end())), ms(std::sqrt(squares / times.size())));
    }
    out(text);
    return times.isEmpty() ? 2 : 0;
}

void layout(const InitContext &ctx)
{
    const QJsonObject hosts{
        {"1.1.1.1", QJsonObject{{"ms", 14.2}, {"spread", 2.5}, {"ttl", 58}}},
        {"1.0.0.1", QJsonObject{{"ms", 14.9}, {"spread", 2.5}, {"ttl", 58}}},
        {"8.8.8.8", QJsonObject{{"ms", 18.6}, {"spread", 3.0}, {"ttl", 116}}},
        {"8.8.4.4", QJsonObject{{"ms", 19.1}, {"spread", 3.0}, {"ttl", 116}}},
        {"9.9.9.9", QJsonObject{{"ms", 22.4}, {"spread", 4.0}, {"ttl", 57}}},
        {"127.0.0.1", QJsonObject{{"ms", 0.05}, {"spread", 0.02}, {"ttl", 64}}},
    };
    const QJsonObject names{
        {"localhost", "127.0.0.1"},
        {"one.one.one.one", "1.1.1.1"},
        {"dns.google", "8.8.8.8"},
        {"dns.quad9.net", "9.9.9.9"},
        {"apple.com", "17.253.144.10"},
    };
    saveState(ctx.root, QStringLiteral("ping"),
              QJsonObject{{"hosts", hosts}, {"names", names},
                          {"default", QJsonObject{{"ms", 31.0}, {"spread", 6.0}, {"ttl", 54}}}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("ping"), {QStringLiteral("/sbin/ping")}, run, layout);
