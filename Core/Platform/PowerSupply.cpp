/*
 * Finds the battery level of an input device by turning its node path into the sysfs folder of its
 * HID parent's power supply. The node name is checked first, then the input and hidraw layouts are
 * tried in turn, and the first entry with a usable capacity gives both the level and the charging
 * state. No reading is kept between calls.
 */
#include "PowerSupply.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString readLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The trim drops the newline sysfs puts after a value; with it the comparisons in stateOf
    // would fail.
    return QString::fromUtf8(f.readLine(64)).trimmed();
}

GameController::BatteryState stateOf(const QString &status)
{
    if (status == QLatin1String("Charging"))
        return GameController::BatteryState::Charging;
    if (status == QLatin1String("Full"))
        return GameController::BatteryState::Full;
    if (status == QLatin1String("Discharging") || status == QLatin1String("Not charging"))
        return GameController::BatteryState::Discharging;
    return GameController::BatteryState::Unknown;
}

} // namespace

std::optional<GameController::Battery> PowerSupply::ofDevice(const QString &devicePath, const QString &sysRoot)
{
    // Only a plain node name may become part of a sysfs path.
    static const QRegularExpression nodeName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString node = QFileInfo(devicePath).fileName();
    if (!nodeName.match(node).hasMatch())
        return std::nullopt;

    // An input node's HID device is two levels up; a raw HID node's is one.
    const QStringList folders{
        sysRoot + QStringLiteral("/class/input/") + node + QStringLiteral("/device/device/power_supply"),
        sysRoot + QStringLiteral("/class/hidraw/") + node + QStringLiteral("/device/power_supply"),
    };
    for (const QString &folder : folders) {
        // A folder that does not exist lists no entries, so the layout that does not fit the node
        // is passed over.
        const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries) {
            const QString base = folder + QLatin1Char('/') + entry + QLatin1Char('/');
            bool ok = false;
            const int capacity = readLine(base + QStringLiteral("capacity")).toInt(&ok);
            // An unreadable file arrives as an empty string, which toInt rejects, so it is skipped
            // just as 101 or -1 would be.
            if (!ok || capacity < 0 || capacity > 100)
                continue;
            return GameController::Battery{float(capacity) / 100.0f, stateOf(readLine(base + QStringLiteral("status")))};
        }
    }
    return std::nullopt;
}
