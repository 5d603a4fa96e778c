// sysctl: kernel variables kept in var/macsim/sysctl.json, laid out here from the
// machine's facts. The tool itself runs in the macsim entry program (entry/Sysctl.cpp).
#include "MacSim.h"

#include <QJsonArray>

using namespace MacSim;

namespace {

// Flattens the machine's facts into one table of named variables, adds fixed values for the rest,
// and stores it with the list of names that may be written. The processor type decides the page
// size, the clock frequency and the performance-level entries. Everything is saved once as the
// sysctl state, so later changes to the facts don't reach it until layout runs again.
void layout(const InitContext &ctx)
{
    const QJsonObject &m = ctx.machine;
    const bool silicon = m.value(QStringLiteral("appleSilicon")).toBool();
    const int physical = m.value(QStringLiteral("physicalCores")).toInt();
    const int logical = m.value(QStringLiteral("logicalCores")).toInt();
    // Values are stored as text, and going through qint64 keeps big numbers in plain digits:
    // 17179869184 stays that, where QString::number on the double would give 1.71799e+10. A
    // fraction is cut off.
    const auto text = [](double v) { return QString::number(qint64(v)); };
    // Each value is a string, numbers included, so new entries should be too. A fact missing from
    // the machine gives "0" for a number and an empty string for text.
    QJsonObject v{
        {"hw.model", m.value("model").toString()},
        {"machdep.cpu.brand_string", m.value("chip").toString()},
        {"hw.physicalcpu", text(physical)},
        {"hw.physicalcpu_max", text(physical)},
        {"hw.logicalcpu", text(logical)},
        {"hw.logicalcpu_max", text(logical)},
        {"hw.ncpu", text(logical)},
        {"hw.activecpu", text(logical)},
        {"hw.memsize", text(m.value("memoryBytes").toDouble())},
        {"hw.pagesize", silicon ? "16384" : "4096"},
        {"hw.cpufrequency", silicon ? "" : text(m.value("cpuFrequency").toDouble())},
        {"kern.hostname", m.value("hostname").toString()},
        {"kern.osproductversion", m.value("macOS").toString()},
        {"kern.osversion", m.value("build").toString()},
        {"kern.ostype", "Darwin"},
        {"kern.maxfiles", "245760"},
        {"kern.maxfilesperproc", "122880"},
        {"kern.maxproc", "8000"},
        {"kern.maxprocperuid", "5333"},
        {"kern.ipc.somaxconn", "128"},
        {"kern.ipc.maxsockbuf", "8388608"},
        {"kern.timer.coalescing_enabled", "1"},
        {"debug.lowpri_throttle_enabled", "1"},
        {"net.inet.tcp.delayed_ack", "3"},
        {"net.inet.tcp.sendspace", "131072"},
        {"net.inet.tcp.recvspace", "131072"},
        {"net.inet.tcp.mssdflt", "512"},
        {"net.inet.tcp.win_scale_factor", "3"},
        {"net.inet.tcp.autorcvbufmax", "4194304"},
        {"net.inet.tcp.autosndbufmax", "4194304"},
        {"net.inet.tcp.slowstart_flightsize", "1"},
        {"net.inet.tcp.local_slowstart_flightsize", "8"},
        {"net.inet.udp.maxdgram", "9216"},
        {"vm.compressor_mode", "4"},
    };
    // Here both levels take their logical and physical counts from the same fact. With 8
    // performance and 4 efficiency cores, level 0 reports 8 and 8, level 1 reports 4 and 4.
    if (silicon) {
        const int perf = m.value(QStringLiteral("performanceCores")).toInt();
        const int eff = m.value(QStringLiteral("efficiencyCores")).toInt();
        v.insert("hw.optional.arm64", "1");
        v.insert("hw.nperflevels", "2");
        v.insert("hw.perflevel0.logicalcpu", text(perf));
        v.insert("hw.perflevel0.physicalcpu", text(perf));
        v.insert("hw.perflevel0.name", "Performance");
        v.insert("hw.perflevel1.logicalcpu", text(eff));
        v.insert("hw.perflevel1.physicalcpu", text(eff));
        v.insert("hw.perflevel1.name", "Efficiency");
    } else {
        // One level covers the whole processor, so its counts are the totals: 8 physical and 16
        // logical cores give 8 and 16. The level 1 counts are present but empty, and neither its
        // name nor hw.optional.arm64 is added.
        v.insert("hw.nperflevels", "1");
        v.insert("hw.perflevel0.logicalcpu", text(logical));
        v.insert("hw.perflevel0.physicalcpu", text(physical));
        v.insert("hw.perflevel0.name", "Performance");
        v.insert("hw.perflevel1.logicalcpu", "");
        v.insert("hw.perflevel1.physicalcpu", "");
    }
    // Each name here is also a key of the table above, so keep the two in step when renaming one.
    // The hw entries, the host name, the system versions and vm.compressor_mode are left out.
    const QJsonArray writable{"kern.maxfiles", "kern.maxfilesperproc", "kern.maxproc", "kern.maxprocperuid",
                              "kern.ipc.somaxconn", "kern.ipc.maxsockbuf", "kern.timer.coalescing_enabled",
                              "debug.lowpri_throttle_enabled", "net.inet.tcp.delayed_ack",
                              "net.inet.tcp.sendspace", "net.inet.tcp.recvspace", "net.inet.tcp.mssdflt",
                              "net.inet.tcp.win_scale_factor", "net.inet.tcp.autorcvbufmax",
                              "net.inet.tcp.autosndbufmax", "net.inet.tcp.slowstart_flightsize",
                              "net.inet.tcp.local_slowstart_flightsize", "net.inet.udp.maxdgram"};
    saveState(ctx.root, QStringLiteral("sysctl"), QJsonObject{{"values", v}, {"writable", writable}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("sysctl"), {QStringLiteral("/usr/sbin/sysctl")}, {}, layout);
