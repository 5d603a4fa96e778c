/*
 * Works out the thermal level either from the state the simulated Mac keeps or from the kernel's
 * thermal zones. For the zones, each temperature is compared with that zone's trip points, and the
 * worst level reached anywhere is the result. Nothing is cached, so each call reads the files
 * again.
 */
#include "Platform/ThermalState.h"

#include "Platform/MacSimState.h"
#include "Platform/SystemRoot.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

QByteArray readTrimmed(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// An unknown name, or the empty one from a missing entry, counts as Nominal.
ThermalState::Level fromName(const QString &name)
{
    if (name == QLatin1String("fair"))
        return ThermalState::Fair;
    if (name == QLatin1String("serious"))
        return ThermalState::Serious;
    if (name == QLatin1String("critical"))
        return ThermalState::Critical;
    return ThermalState::Nominal;
}

// How far a trip point's kind is along the way to shutting down.
ThermalState::Level levelOfTrip(const QByteArray &type)
{
    if (type == "critical")
        return ThermalState::Critical;
    if (type == "hot")
        return ThermalState::Serious;
    if (type == "passive")
        return ThermalState::Fair;
    return ThermalState::Nominal;
}

} // namespace

namespace ThermalState {

Level current()
{
    if (!SystemRoot::simulated())
        return fromThermalZones();
    return fromName(MacSimState::load(SystemRoot::root(), QStringLiteral("thermal")).value(QStringLiteral("state")).toString());
}

Level fromThermalZones(const QString &sysDir)
{
    Level level = Nominal;
    const QString base = sysDir + QStringLiteral("/class/thermal");
    for (const QString &zone : QDir(base).entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::System)) {
        const QString dir = base + '/' + zone + '/';
        bool ok = false;
        const qint64 temp = readTrimmed(dir + QStringLiteral("temp")).toLongLong(&ok);
        // A zone whose temperature cannot be read as a number is skipped and does not affect the
        // others.
        if (!ok)
            continue;
        // Trip points are read from 0 upwards, and the first one without a readable temperature
        // ends the zone.
        for (int i = 0; i < 32; ++i) {
            const QString trip = dir + QStringLiteral("trip_point_%1_").arg(i);
            bool tripOk = false;
            const qint64 at = readTrimmed(trip + QStringLiteral("temp")).toLongLong(&tripOk);
            if (!tripOk)
                break;
            // Both values share one unit. At 96000, a passive trip at 95000 gives Fair, while a
            // critical one at 105000 is not reached. Trip points at zero or below are ignored.
            if (at > 0 && temp >= at)
                level = std::max(level, levelOfTrip(readTrimmed(trip + QStringLiteral("type"))));
        }
    }
    return level;
}

} // namespace ThermalState
