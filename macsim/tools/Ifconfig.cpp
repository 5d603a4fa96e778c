// ifconfig: the network interfaces' up or down state, kept in var/macsim/ifconfig.json
// ({"interfaces": [{name, up, ...}]}). Lists and takes interfaces up or down (root).
#include "MacSim.h"

#include <QJsonArray>

using namespace MacSim;

namespace {

// Flag words in the order ifconfig prints them, with their bits.
const std::pair<const char *, unsigned> kFlags[] = {
    {"UP", 0x1}, {"BROADCAST", 0x2}, {"LOOPBACK", 0x8}, {"POINTOPOINT", 0x10}, {"SMART", 0x20},
    {"RUNNING", 0x40}, {"PROMISC", 0x100}, {"SIMPLEX", 0x800}, {"MULTICAST", 0x8000},
};

// Renders one interface as ifconfig prints it: a header derived from the flags, the stored lines,
// then a status line for interfaces with media.
QString describe(const QJsonObject &i)
{
    const bool up = i.value(QStringLiteral("up")).toBool();
    // The "up" field overrules the stored flags in the bits UP (0x1) and RUNNING (0x40), so the
    // two cannot disagree in the output. For en0, 0x8863 prints as flags=8863 while up and as
    // flags=8822 once down.
    unsigned bits = unsigned(i.value(QStringLiteral("flags")).toInt());
    if (up)
        bits |= 0x1 | 0x40;
    else
        bits &= ~(0x1u | 0x40u);
    // The words follow the order of the table, not of the bits in the state. A bit without a word
    // there still shows in the hexadecimal number.
    QStringList words;
    for (const auto &[word, bit] : kFlags)
        if (bits & bit)
            words << QString::fromLatin1(word);
    QString text = QStringLiteral("%1: flags=%2<%3> mtu %4\n")
                       .arg(i.value(QStringLiteral("name")).toString(), QString::number(bits, 16),
                            words.join(QLatin1Char(',')))
                       .arg(i.value(QStringLiteral("mtu")).toInt());
    // These lines are printed as stored, trailing spaces included, and do not change when the
    // interface goes down.
    for (const QJsonValue &line : i.value(QStringLiteral("lines")).toArray())
        text += QLatin1Char('\t') + line.toString() + QLatin1Char('\n');
    // Only the presence of the key counts, not its value. lo0 has no "media" and so gets no status
    // line.
    if (i.contains(QStringLiteral("media")))
        text += QStringLiteral("\tstatus: %1\n").arg(up ? QStringLiteral("active") : QStringLiteral("inactive"));
    return text;
}

int run(Context &ctx)
{
    // This copy serves the listing and the search; changes go through updateState further down.
    const QJsonArray list = loadState(ctx.root, QStringLiteral("ifconfig")).value(QStringLiteral("interfaces")).toArray();
    if (ctx.args.isEmpty() || ctx.args == QStringList{QStringLiteral("-a")}) {
        for (const QJsonValue &v : list)
            out(describe(v.toObject()));
        return 0;
    }
    const QString name = ctx.args.first();
    qsizetype index = -1;
    // Keeps the position rather than the object, because the update needs it to write the entry
    // back. The loop does not stop at a match, so with duplicate names the last one is used.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].toObject().value(QStringLiteral("name")).toString() == name)
            index = i;
    if (index < 0) {
        err(QStringLiteral("ifconfig: interface %1 does not exist\n").arg(name));
        return 1;
    }
    // Empty when only a name was given, which means that interface is just shown.
    const QString verb = ctx.args.value(1);
    if (verb.isEmpty()) {
        out(describe(list[index].toObject()));
        return 0;
    }
    // The verb is checked before the rights, so a bad one gives the same message with or without
    // root.
    if (verb != QLatin1String("up") && verb != QLatin1String("down")) {
        err(QStringLiteral("ifconfig: %1: bad value\n").arg(verb));
        return 1;
    }
    if (!ctx.asRoot) {
        err(QStringLiteral("ifconfig: ioctl (SIOCSIFFLAGS): Operation not permitted\n"));
        return 1;
    }
    // Works on the state handed to the callback, not on the list read earlier. The index comes
    // from that list, so the order of the interfaces must not change in between.
    updateState(ctx.root, QStringLiteral("ifconfig"), [&](QJsonObject &s) {
        QJsonArray l = s.value(QStringLiteral("interfaces")).toArray();
        // Qt's JSON values are copies: the changed object has to go back into the array, and the
        // array back into the state, or the change is lost. Only "up" is written; describe works
        // out the flags from it.
        QJsonObject i = l[index].toObject();
        i.insert(QStringLiteral("up"), verb == QLatin1String("up"));
        l[index] = i;
        s.insert(QStringLiteral("interfaces"), l);
    });
    return 0;
}

void layout(const InitContext &ctx)
{
    const bool laptop = ctx.machine.value(QStringLiteral("laptop")).toBool();
    // The flags are given for the running state, matching "up". For awdl0, 0x8943 reads UP,
    // BROADCAST, RUNNING, PROMISC, SIMPLEX, MULTICAST.
    QJsonArray list{
        QJsonObject{{"name", "lo0"}, {"up", true}, {"flags", 0x8049}, {"mtu", 16384},
                    {"lines", QJsonArray{"options=1203<RXCSUM,TXCSUM,TXSTATUS,SW_TIMESTAMP>", "inet 127.0.0.1 netmask 0xff000000",
                                         "inet6 ::1 prefixlen 128 ", "nd6 options=201<PERFORMNUD,DAD>"}}},
        QJsonObject{{"name", "en0"}, {"up", true}, {"flags", 0x8863}, {"mtu", 1500}, {"media", true},
                    {"lines", QJsonArray{"options=6460<TSO4,TSO6,CHANNEL_IO,PARTIAL_CSUM,ZEROINVERT_CSUM>",
                                         "ether a4:83:e7:1c:52:9b", "inet 192.168.1.23 netmask 0xffffff00 broadcast 192.168.1.255",
                                         "nd6 options=201<PERFORMNUD,DAD>", "media: autoselect"}}},
        QJsonObject{{"name", "awdl0"}, {"up", true}, {"flags", 0x8943}, {"mtu", 1500}, {"media", true},
                    {"lines", QJsonArray{"options=6460<TSO4,TSO6,CHANNEL_IO,PARTIAL_CSUM,ZEROINVERT_CSUM>",
                                         "ether 3a:5f:0c:9b:12:7e", "inet6 fe80::385f:cff:fe9b:127e%awdl0 prefixlen 64 scopeid 0xb ",
                                         "nd6 options=201<PERFORMNUD,DAD>", "media: autoselect"}}},
        QJsonObject{{"name", "llw0"}, {"up", true}, {"flags", 0x8863}, {"mtu", 1500}, {"media", true},
                    {"lines", QJsonArray{"options=400<CHANNEL_IO>", "ether 3a:5f:0c:9b:12:7e",
                                         "nd6 options=201<PERFORMNUD,DAD>", "media: autoselect"}}},
    };
    // Position 2 puts en1 right after en0 and before awdl0, so this depends on the order of the
    // list above.
    if (!laptop)
        list.insert(2, QJsonObject{{"name", "en1"}, {"up", true}, {"flags", 0x8863}, {"mtu", 1500}, {"media", true},
                                   {"lines", QJsonArray{"ether a4:83:e7:1c:52:9c", "media: autoselect"}}});
    saveState(ctx.root, QStringLiteral("ifconfig"), QJsonObject{{"interfaces", list}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("ifconfig"), {QStringLiteral("/sbin/ifconfig")}, run, layout);
