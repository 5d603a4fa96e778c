// The internal battery's registry entry, `ioreg -r -c AppleSmartBattery -a`, from
// var/macsim/battery.json ("registry": the entry's properties). The charge level
// and charging state follow pmset's battery, so both tools tell the same story.
// A desktop has no such file and matches nothing.
#include "MacSim.h"

#include "Platform/Plist.h"

#include <QJsonArray>

#include <cmath>

using namespace MacSim;

namespace {

// JSON numbers that are whole become property-list integers.
QVariant toPlist(const QJsonValue &v)
{
    // Every JSON number counts as a double here, so 100 becomes the integer 100 while 3.5 stays
    // real. The limit lies just below 2^63, about 9.22e18, beyond which the cast to qint64 would
    // be undefined.
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return QVariant(qint64(d));
        return QVariant(d);
    }
    if (v.isObject()) {
        QVariantMap map;
        const QJsonObject o = v.toObject();
        // Recursion applies the same number rule to nested values, such as the counts inside
        // BatteryData.
        for (auto it = o.begin(); it != o.end(); ++it)
            map.insert(it.key(), toPlist(it.value()));
        return map;
    }
    if (v.isArray()) {
        QVariantList list;
        for (const QJsonValue &item : v.toArray())
            list.append(toPlist(item));
        return list;
    }
    return v.toVariant();
}

int run(Context &ctx, const QStringList &flags)
{
    const QJsonObject state = loadState(ctx.root, QStringLiteral("battery"));
    // Without a saved entry, or without -a, the tool prints nothing and still succeeds.
    if (!state.contains(QStringLiteral("registry")) || !flags.contains(QStringLiteral("-a")))
        return 0;
    QVariantMap entry = toPlist(state.value(QStringLiteral("registry"))).toMap();
    const QJsonObject batt = loadState(ctx.root, QStringLiteral("pmset")).value(QStringLiteral("battery")).toObject();
    const QString charge = batt.value(QStringLiteral("state")).toString();
    // If pmset's state has no battery, this gives 100 and the charge state is empty, which reads
    // below as connected but neither charging nor full.
    const qint64 percent = batt.value(QStringLiteral("percent")).toInt(100);
    // Apple silicon counts the charge in percent, Intel in milliamp-hours of the full charge.
    const bool silicon = ctx.machine.value(QStringLiteral("appleSilicon")).toBool();
    // Multiplying before dividing keeps the integer arithmetic useful: a MaxCapacity of 5103 at 50
    // percent gives 255150 / 100 = 2551, rounded down. Dividing 50 by 100 first would give 0.
    entry.insert(QStringLiteral("CurrentCapacity"),
                 silicon ? percent : entry.value(QStringLiteral("MaxCapacity")).toLongLong() * percent / 100);
    entry.insert(QStringLiteral("IsCharging"), charge == QLatin1String("charging"));
    entry.insert(QStringLiteral("FullyCharged"), charge == QLatin1String("charged"));
    // Every state except "discharging" counts as plugged in, including "AC attached; not
    // charging", for which the two flags above are both false.
    entry.insert(QStringLiteral("ExternalConnected"), charge != QLatin1String("discharging"));
    entry.insert(QStringLiteral("IOObjectClass"), QStringLiteral("AppleSmartBattery"));
    entry.insert(QStringLiteral("IORegistryEntryName"), QStringLiteral("AppleSmartBattery"));
    // The entry is wrapped in a list, so the top level of the output is an array even for a single
    // match.
    out(QString::fromUtf8(Plist::toXml(QVariantList{entry})));
    return 0;
}

void layout(const InitContext &ctx)
{
    QJsonObject registry = ctx.machine.value(QStringLiteral("battery")).toObject();
    // Returning before saveState means no battery file is written, and run then finds no
    // "registry" key.
    if (registry.isEmpty())
        return;
    // Both values stay at the top level of the entry; these copies feed the nested objects, which
    // repeat them.
    const int cycles = registry.value(QStringLiteral("CycleCount")).toInt();
    const int design = registry.value(QStringLiteral("DesignCapacity")).toInt();
    registry.insert(QStringLiteral("DesignCycleCount9C"), 1000);
    registry.insert(QStringLiteral("BatteryInstalled"), true);
    registry.insert(QStringLiteral("Voltage"), 12691);
    registry.insert(QStringLiteral("Temperature"), 3050);
    if (ctx.machine.value(QStringLiteral("appleSilicon")).toBool()) {
        // Replaces whatever the machine description gave, to match run, which reports the
        // percentage itself as CurrentCapacity on Apple silicon.
        registry.insert(QStringLiteral("MaxCapacity"), 100); // percent
        registry.insert(QStringLiteral("DeviceName"), QStringLiteral("bq40z651"));
        registry.insert(QStringLiteral("Serial"), QStringLiteral("F8Y3292006DQ1KLA5"));
        registry.insert(QStringLiteral("BatteryData"),
                        QJsonObject{{"CycleCount", cycles}, {"DesignCapacity", design}});
    } else {
        // The machine gives MaxCapacity in milliamp-hours, as Intel Macs report it.
        const int full = registry.value(QStringLiteral("MaxCapacity")).toInt();
        registry.insert(QStringLiteral("BatterySerialNumber"), QStringLiteral("D8692460KJ3K2XXA0"));
        registry.insert(QStringLiteral("DeviceName"), QStringLiteral("bq20z451"));
        registry.insert(QStringLiteral("ManufactureDate"), 20306);
        // Capacity repeats the machine's own MaxCapacity, which stays untouched in this branch
        // because run scales it by the charge percentage.
        registry.insert(QStringLiteral("LegacyBatteryInfo"),
                        QJsonObject{{"Capacity", full}, {"Cycle Count", cycles}, {"Voltage", 12691}, {"Flags", 7}});
    }
    saveState(ctx.root, QStringLiteral("battery"), QJsonObject{{"registry", registry}});
}

} // namespace

// Registers run as the handler for this ioreg class rather than as a tool with its own path, so
// layout has to be registered separately.
MACSIM_IOREG_CLASS(QStringLiteral("AppleSmartBattery"), run);
MACSIM_LAYOUT(layout);
