// networksetup: the network services of network.json in their order, and each
// one's DNS servers. Setting DNS servers needs the simulated root user.
#include "MacSim.h"
#include "NetworkState.h"

#include <QHostAddress>
#include <QJsonArray>

using namespace MacSim;

namespace {

// Goes to standard output, as do the other messages of this tool, and returns 4 for the caller to
// pass on.
int notRecognized(const QString &service)
{
    out(QStringLiteral("%1 is not a recognized network service.\n** Error: The parameters were not valid.\n").arg(service));
    return 4;
}

int listOrder(const Context &ctx)
{
    QString text = QStringLiteral("An asterisk (*) denotes that a network service is disabled.\n");
    int position = 0;
    for (const QJsonValue &v : NetworkState::load(ctx.root).value(QStringLiteral("services")).toArray()) {
        const QJsonObject s = v.toObject();
        ++position;
        // A service without the flag counts as enabled. Disabled ones still use up a position:
        // with the second of three disabled, the entries start (1), (*) and (3).
        const bool enabled = s.value(QStringLiteral("enabled")).toBool(true);
        text += QStringLiteral("(%1) %2\n")
                    .arg(enabled ? QString::number(position) : QStringLiteral("*"), s.value(QStringLiteral("name")).toString());
        text += QStringLiteral("(Hardware Port: %1, Device: %2)\n\n")
                    .arg(s.value(QStringLiteral("port")).toString(), s.value(QStringLiteral("device")).toString());
    }
    out(text);
    return 0;
}

int getDns(const Context &ctx, const QString &name)
{
    const std::optional<QJsonObject> s = NetworkState::service(NetworkState::load(ctx.root), name);
    if (!s)
        return notRecognized(name);
    const QJsonArray dns = s->value(QStringLiteral("dns")).toArray();
    // Having no servers is a normal answer with status 0, unlike an unknown service.
    if (dns.isEmpty()) {
        out(QStringLiteral("There aren't any DNS Servers set on %1.\n").arg(name));
        return 0;
    }
    QString text;
    for (const QJsonValue &server : dns)
        text += server.toString() + QLatin1Char('\n');
    out(text);
    return 0;
}

// Checks the service, then the addresses, then the privileges, and writes only when all have
// passed. A user who is not root and gives a bad address therefore gets status 4, not 14.
int setDns(const Context &ctx, const QString &name, const QStringList &servers)
{
    if (!NetworkState::service(NetworkState::load(ctx.root), name))
        return notRecognized(name);
    const bool empty = servers == QStringList{QStringLiteral("Empty")};
    for (const QString &server : servers) {
        // QHostAddress is null for text it cannot parse. It takes IPv6 as well as IPv4, so "::1"
        // passes, while a host name does not.
        if (!empty && QHostAddress(server).isNull()) {
            out(QStringLiteral("%1 is not a valid IP address.\n** Error: The parameters were not valid.\n").arg(server));
            return 4;
        }
    }
    if (!ctx.asRoot) {
        out(QStringLiteral("** Error: Command requires admin privileges.\n"));
        return 14;
    }
    updateState(ctx.root, QStringLiteral("network"), [&](QJsonObject &state) {
        QJsonArray list = state.value(QStringLiteral("services")).toArray();
        // Goes by index because toObject() gives a copy that must be stored back into its slot.
        // The loop does not stop at a match, so entries sharing the name all get the same servers,
        // and the order of services is kept.
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject s = list[i].toObject();
            if (s.value(QStringLiteral("name")).toString() != name)
                continue;
            // Replaces the previous servers as a whole, in the order given on the command line.
            s.insert(QStringLiteral("dns"), empty ? QJsonArray() : QJsonArray::fromStringList(servers));
            list[i] = s;
        }
        state.insert(QStringLiteral("services"), list);
    });
    return 0;
}

int run(Context &ctx)
{
    const QString command = ctx.args.value(0);
    if (command == QLatin1String("-listnetworkserviceorder") && ctx.args.size() == 1)
        return listOrder(ctx);
    if (command == QLatin1String("-getdnsservers") && ctx.args.size() == 2)
        return getDns(ctx, ctx.args[1]);
    // Needs at least one server, so naming just the service falls through to the usage text
    // instead of clearing its list.
    if (command == QLatin1String("-setdnsservers") && ctx.args.size() >= 3)
        return setDns(ctx, ctx.args[1], ctx.args.mid(2));
    out(QStringLiteral("Usage: networksetup -listnetworkserviceorder | -getdnsservers <networkservice> | "
                       "-setdnsservers <networkservice> <dns1> [dns2] [...]\n"));
    // Called without arguments the tool succeeds after printing its usage; an unknown command or a
    // wrong argument count gives 4.
    return command.isEmpty() ? 0 : 4;
}

} // namespace

MACSIM_TOOL(QStringLiteral("networksetup"), {QStringLiteral("/usr/sbin/networksetup")}, run, {});
