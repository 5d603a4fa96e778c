/*
 * Reads the active displays and the internal battery into plain records. For displays, the screen
 * names are gathered by display id first, then each display with a current mode is described. For
 * the battery, ioreg is run and its property list handed to a separate parser, which works on the
 * given bytes alone and returns nothing when the capacities are unusable.
 */
#include "System/HardwareChecks.h"

#include "Platform/Displays.h"
#include "Platform/Plist.h"
#include "System/ProcessInfo.h"
#include "System/Shell.h"

#include <QHash>
#include <QVariantMap>

#include <algorithm>
#include <climits>

namespace {

// The type is checked because a conversion would turn a missing or unsuitable value into 0, and
// firstInteger would stop there instead of trying the next key.
std::optional<qint64> integerUnder(const QVariantMap &entry, const QString &key)
{
    const QVariant v = entry.value(key);
    if (v.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return v.toLongLong();
}

// Keys to try in order, each in its own dictionary.
using Keys = std::initializer_list<std::pair<const QVariantMap *, const char *>>;

// The first of the keys that holds an integer.
std::optional<qint64> firstInteger(Keys keys)
{
    for (const auto &[map, key] : keys)
        if (const std::optional<qint64> v = integerUnder(*map, QLatin1String(key)))
            return v;
    return std::nullopt;
}

DisplayInfo describe(const Displays::Display &d, const Displays::Mode &current, const QHash<quint32, QString> &names)
{
    DisplayInfo info;
    info.id = d.id;
    info.builtIn = d.builtIn;
    info.width = current.width;
    info.height = current.height;
    // A mode that reports no refresh rate counts as 60 Hz.
    info.current = current.refreshRate > 0 ? current.refreshRate : 60;

    QList<Displays::Mode> sameSize;
    for (const Displays::Mode &m : d.modes)
        if (m.width == current.width && m.height == current.height)
            sameSize << m;
    // When no listed mode has the current size, all of the display's modes are compared.
    const QList<Displays::Mode> &taken = sameSize.isEmpty() ? d.modes : sameSize;
    // Starting from the current rate keeps `best` from falling below it: at 60 Hz with modes of 50
    // and 120, it ends at 120.
    info.best = info.current;
    for (const Displays::Mode &m : taken)
        info.best = std::max(info.best, m.refreshRate);

    info.name = names.value(d.id, d.builtIn ? QStringLiteral("Built-in display") : QStringLiteral("Display"));
    return info;
}

} // namespace

namespace HardwareChecks {

QList<DisplayInfo> displays()
{
    QHash<quint32, QString> names;
    // The first screen listed for a display id gives the name.
    for (const Displays::Screen &s : Displays::screens())
        if (!names.contains(s.displayId))
            names.insert(s.displayId, s.name);

    QList<DisplayInfo> list;
    for (const Displays::Display &d : Displays::active()) {
        if (d.current)
            list << describe(d, *d.current, names);
    }
    return list;
}

std::optional<BatteryInfo> battery()
{
    const ShellResult r = Shell::run(QStringLiteral("/usr/sbin/ioreg"),
                                     {QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("AppleSmartBattery"),
                                      QStringLiteral("-a")});
    if (r.status != 0)
        return std::nullopt;
    return batteryFrom(r.out.toUtf8(), ProcessInfo::isAppleSilicon());
}

std::optional<BatteryInfo> batteryFrom(const QByteArray &report, bool appleSilicon)
{
    const std::optional<QVariant> parsed = Plist::parse(report);
    if (!parsed || parsed->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList entries = parsed->toList();
    if (entries.isEmpty())
        return std::nullopt;
    // One entry of another type rejects the report, although only the first entry is read.
    for (const QVariant &e : entries)
        if (e.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
    const QVariantMap entry = entries.first().toMap();
    // Newer macOS keeps the capacities in milliamp-hours only inside "BatteryData".
    const QVariantMap data = entry.value(QStringLiteral("BatteryData")).toMap();
    const std::optional<qint64> design = firstInteger(Keys{{&entry, "DesignCapacity"}, {&data, "DesignCapacity"}});
    std::optional<qint64> full = firstInteger(Keys{{&entry, "AppleRawMaxCapacity"}, {&data, "FullChargeCapacity"},
                                                   {&entry, "NominalChargeCapacity"}, {&data, "NominalChargeCapacity"}});
    // On Apple silicon this key holds a percentage: 100 against a design capacity of 5000 would
    // give a health of 2.
    if (!full && !appleSilicon)
        full = integerUnder(entry, QStringLiteral("MaxCapacity")); // milliamp-hours on Intel
    // A missing design capacity counts as 0 and is refused here, before it can become the divisor.
    if (!full || *full < 1 || design.value_or(0) < 1)
        return std::nullopt;

    BatteryInfo b;
    // 4200 of 5000 gives 84; a new battery holding 5100 of 5000 is capped at 100.
    b.health = std::min(double(*full) * 100.0 / double(*design), 100.0);
    const std::optional<qint64> cycles = firstInteger(Keys{{&entry, "CycleCount"}, {&data, "CycleCount"}});
    // A missing or negative count becomes 0, and the upper bound keeps the cast to int in range.
    b.cycles = int(std::clamp<qint64>(cycles.value_or(0), 0, INT_MAX));
    // The unrounded value decides: 80 is still normal, 79.9 is not.
    b.condition = b.health >= 80 ? QStringLiteral("Normal") : QStringLiteral("Service recommended");
    return b;
}

} // namespace HardwareChecks
