/*
 * Takes the Mac's readings in one pass and turns them into a scored list of rows. measure() does
 * the slow work and fills a Readings value; report() then judges that value without touching the
 * system, so the same readings give the same report. One small builder per check decides both
 * wording and status. Checks without usable input either leave their row out (startup disk, drive,
 * battery, Rosetta) or add a NotMeasured row, which the score ignores.
 */
#include "Monitor/HealthChecks.h"

#include "Monitor/Sensors.h"
#include "Platform/HostStatistics.h"
#include "System/HardwareChecks.h"
#include "System/PowerSettings.h"
#include "System/ProcessInfo.h"
#include "System/Shell.h"

#include <cstdio>

namespace {

using Status = HealthItem::Status;

// Bytes per GB for memory, 2^30. Disk space is divided by 1e9 instead, so the two kinds of GB must
// not share a constant.
constexpr double kGiB = 1073741824.0;

// A number as printf's "%.<decimals>f" writes it.
QString fixed(double value, int decimals)
{
    // snprintf cuts the text off at the buffer's size rather than overrunning it. Rounding happens
    // here, for display only: the builders compare the unrounded values.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return QString::fromLatin1(text);
}

// The arguments are in a different order from HealthItem's members, which the aggregate below
// fills by position: reordering those members means reordering this list too. The fix is stored
// whatever the status, so a passing row can carry one as well.
HealthItem item(QString id, QString title, const char *icon, QString detail, Status status, std::optional<QString> fix)
{
    return {std::move(id), std::move(title), std::move(detail), status, std::move(fix), QString::fromLatin1(icon)};
}

std::optional<HealthItem> startupDisk(const std::optional<VolumeCapacity::Capacity> &capacity)
{
    // A total of zero or less would make the share below meaningless, so the row is dropped.
    if (!capacity || capacity->total <= 0)
        return std::nullopt;
    const double freeGB = double(capacity->available) / 1e9;
    const double share = double(capacity->available) / double(capacity->total) * 100;
    // Either plenty of space or a good share passes, so a large disk isn't marked down for a low
    // percentage. 70 GB free of 2000 is 3.5% and passes; 50 of 500 is 10% and warns; 40 of 1000 is
    // 4% and fails.
    const Status status = freeGB > 60 || share > 15 ? Status::Pass : share > 8 ? Status::Warn : Status::Fail;
    return item(
        QStringLiteral("disk"), QStringLiteral("Startup disk space"), "internaldrive",
        fixed(freeGB, 0) + QStringLiteral(" GB free (") + fixed(share, 0) + QStringLiteral("%)"), status,
        QStringLiteral("Empty the Trash and remove large downloads; macOS needs free space for swap and updates."));
}

std::optional<HealthItem> smart(const QString &diskInfo)
{
    // The first line that mentions the status decides; later ones are not looked at.
    for (QStringView line : QStringView(diskInfo).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.contains(QLatin1String("SMART Status")))
            continue;
        // Takes what follows the last colon, then trims the padding: "SMART Status:   Verified"
        // gives "Verified". The view points into diskInfo, so toString() below makes the copy the
        // row keeps.
        QStringView value = line.split(QLatin1Char(':'), Qt::SkipEmptyParts).back();
        while (!value.isEmpty() && (value.front() == QLatin1Char(' ') || value.front() == QLatin1Char('\t')))
            value = value.sliced(1);
        while (!value.isEmpty() && (value.back() == QLatin1Char(' ') || value.back() == QLatin1Char('\t')))
            value.chop(1);
        // Only the exact word passes. A drive that doesn't support SMART is kept out of the score,
        // and any other wording counts as a failure.
        const Status status = value == QLatin1String("Verified")               ? Status::Pass
                              : value.contains(QLatin1String("Not Supported")) ? Status::NotMeasured
                                                                               : Status::Fail;
        return item(QStringLiteral("smart"), QStringLiteral("Drive health (SMART)"), "checkmark.seal", value.toString(),
                    status, QStringLiteral("Back up now and check the drive in Disk Utility."));
    }
    // No such line, as with empty text, means no row rather than a failed one.
    return std::nullopt;
}

// The thermal level alone sets the status. The sensor temperatures are only added to the text,
// each when it was read, so a high figure beside a Nominal level still passes.
HealthItem temperature(ThermalState::Level level, const SensorReading &sensors)
{
    QString detail;
    Status status = Status::Pass;
    switch (level) {
    case ThermalState::Nominal:
        detail = QStringLiteral("Cool, no limits");
        break;
    case ThermalState::Fair:
        detail = QStringLiteral("Warm");
        break;
    case ThermalState::Serious:
        detail = QStringLiteral("Hot, clocks lowered");
        status = Status::Warn;
        break;
    // Takes every level not named above, so an unexpected value is reported as the worst case.
    default:
        detail = QStringLiteral("Critical throttling");
        status = Status::Fail;
        break;
    }
    if (sensors.cpuTemp)
        detail += QStringLiteral(" · CPU ") + fixed(*sensors.cpuTemp, 0) + QStringLiteral(" °C");
    if (sensors.gpuTemp)
        detail += QStringLiteral(" · GPU ") + fixed(*sensors.gpuTemp, 0) + QStringLiteral(" °C");
    return item(QStringLiteral("thermal"), QStringLiteral("Temperature"), "thermometer.medium", detail, status,
                QStringLiteral("Keep vents clear and close heavy background apps."));
}

HealthItem memory(double physicalMemory, double usedGB)
{
    const double totalGB = physicalMemory / kGiB;
    // The guard avoids dividing by zero when the installed memory is unknown.
    const double share = totalGB > 0 ? usedGB / totalGB * 100 : 0;
    // Zero used memory stands for a missing reading, so it is tested before the share, which would
    // otherwise be 0% and pass. With 16 GB installed, 14 in use is 87.5% and warns; 95% or more
    // fails. The share is compared unrounded: 84.9 shows as 85% and still passes.
    const Status status = usedGB == 0  ? Status::NotMeasured
                          : share < 85 ? Status::Pass
                          : share < 95 ? Status::Warn
                                       : Status::Fail;
    return item(QStringLiteral("memory"), QStringLiteral("Memory in use"), "memorychip",
                fixed(usedGB, 1) + QStringLiteral(" of ") + fixed(totalGB, 0) + QStringLiteral(" GB (")
                    + fixed(share, 0) + QStringLiteral("%)"),
                status, QStringLiteral("Quit apps you don't use; browsers with many tabs are the usual cause."));
}

HealthItem lastRestart(double uptime)
{
    // Seconds to days, with the fraction kept: 13.6 days reads "14 days ago" but doesn't warn yet,
    // since the limit is compared with the unrounded number.
    const double days = uptime / 86400;
    return item(QStringLiteral("uptime"), QStringLiteral("Last restart"), "arrow.clockwise",
                days < 1 ? QStringLiteral("Today") : fixed(days, 0) + QStringLiteral(" days ago"),
                days >= 14 ? Status::Warn : Status::Pass,
                QStringLiteral("Restart now and then to clear leaked memory and finish updates."));
}

HealthItem gatekeeper(bool on)
{
    return item(QStringLiteral("gatekeeper"), QStringLiteral("Gatekeeper"), "lock.shield",
                on ? QStringLiteral("On") : QStringLiteral("Off"), on ? Status::Pass : Status::Fail,
                QStringLiteral("Turn it back on: sudo spctl --master-enable"));
}

HealthItem integrityProtection(const QString &sip)
{
    // Compared letter for letter with the text from the hardware details, which is also shown as
    // it stands. Anything but these two words warns; this check never fails outright.
    const Status status = sip == QLatin1String("On")        ? Status::Pass
                          : sip == QLatin1String("Unknown") ? Status::NotMeasured
                                                            : Status::Warn;
    return item(
        QStringLiteral("sip"), QStringLiteral("System Integrity Protection"), "shield.lefthalf.filled", sip, status,
        QStringLiteral("SIP is off or customised. Some setups need that; if yours doesn't, turn it on from Recovery."));
}

HealthItem display(const DisplayInfo &d)
{
    // The 5 Hz margin keeps near-equal rates from warning: 59.94 in use with 60 available passes,
    // 60 with 120 warns.
    const bool behind = d.best - d.current >= 5;
    const QString supports =
        behind ? QStringLiteral(", supports ") + fixed(d.best, 0) + QStringLiteral(" Hz") : QString();
    // The display's id is part of the row's id, so that rows of several displays can be told
    // apart.
    return item(QStringLiteral("display-%1").arg(d.id), d.name + QStringLiteral(" refresh rate"), "display",
                fixed(d.current, 0) + QStringLiteral(" Hz in use") + supports
                    + QStringLiteral(" at %1×%2").arg(d.width).arg(d.height),
                behind ? Status::Warn : Status::Pass,
                QStringLiteral("Set it to ") + fixed(d.best, 0)
                    + QStringLiteral(" Hz: System Settings › Displays › Refresh rate (with a DisplayPort or HDMI 2.1 "
                                     "cable for high refresh)."));
}

// arg() applies to the literal alone, before the condition is appended, so a percent sign in the
// condition is left as it is. Exactly 80 passes, while 79.6 shows as 80% and warns.
HealthItem battery(const BatteryInfo &b)
{
    return item(QStringLiteral("battery"), QStringLiteral("Battery health"), "battery.75percent",
                fixed(b.health, 0) + QStringLiteral("% of original capacity · %1 cycles · ").arg(b.cycles)
                    + b.condition,
                b.health < 80 ? Status::Warn : Status::Pass,
                QStringLiteral("Below 80% the battery holds noticeably less; Apple can replace it. Gaming plugged in "
                               "avoids throttling."));
}

HealthItem rosetta(bool installed)
{
    return item(QStringLiteral("rosetta"), QStringLiteral("Rosetta 2"), "cpu",
                installed ? QStringLiteral("Installed") : QStringLiteral("Not installed"),
                installed ? Status::Pass : Status::Warn,
                QStringLiteral("Install it if you play through CrossOver, Whisky or Steam: softwareupdate "
                               "--install-rosetta --agree-to-license"));
}

HealthItem lowPowerMode(bool known, const QMap<QString, QString> &power)
{
    // Without the setting there is nothing to switch off, so the row carries no fix and doesn't
    // count towards the score.
    if (!known)
        return item(QStringLiteral("lowpower"), QStringLiteral("Low Power Mode"), "bolt",
                    QStringLiteral("Not on this Mac"), Status::NotMeasured, std::nullopt);
    const bool on = PowerSettings::lowPowerModeOn(power);
    return item(QStringLiteral("lowpower"), QStringLiteral("Low Power Mode"), "bolt",
                on ? QStringLiteral("On") : QStringLiteral("Off"), on ? Status::Warn : Status::Pass,
                QStringLiteral("Turn it off while gaming (Tweaks › Power)."));
}

} // namespace

namespace HealthChecks {

Readings measure(const SystemProfile &profile, const HardwareDetails &hardware, double memoryUsedGB)
{
    Readings r;
    r.startupDisk = VolumeCapacity::of(QStringLiteral("/"));
    // Waits for the child process to end, which is why this must not run on the main thread. The
    // output is kept as plain text for smart() to search.
    r.diskInfo =
        Shell::run(QStringLiteral("/usr/sbin/diskutil"), {QStringLiteral("info"), QStringLiteral("disk0")}).out;
    r.thermal = ThermalState::current();
    r.sensors = Sensors::read();
    // The installed memory the monitor shows, so that used and total memory agree.
    r.physicalMemory = double(ProcessInfo::physicalMemory());
    // Passed through from the caller, not measured here; 0 makes the memory row NotMeasured.
    r.memoryUsedGB = memoryUsedGB;
    r.uptime = HostStatistics::system().uptime();
    // Gatekeeper, SIP and Rosetta come from the caller's hardware details, so these rows are only
    // as fresh as that value.
    r.gatekeeperOn = hardware.gatekeeperOn;
    r.sip = hardware.sip;
    r.displays = HardwareChecks::displays();
    r.battery = HardwareChecks::battery();
    r.rosetta = hardware.rosetta;
    // Must be set before the power settings are read. When it is false the map stays empty, and
    // lowPowerMode() returns before looking at it.
    r.hasLowPowerMode = !PowerSettings::lowPowerModeSetting(profile.pmsetKeys).isEmpty();
    if (r.hasLowPowerMode)
        r.power = PowerSettings::current();
    return r;
}

// The order of the appends is the order of the rows. Six rows are always present: temperature,
// memory, last restart, Gatekeeper, SIP and Low Power Mode.
HealthReport report(const Readings &r)
{
    HealthReport report;
    if (const std::optional<HealthItem> disk = startupDisk(r.startupDisk))
        report.items.append(*disk);
    if (const std::optional<HealthItem> drive = smart(r.diskInfo))
        report.items.append(*drive);
    report.items.append(temperature(r.thermal, r.sensors));
    report.items.append(memory(r.physicalMemory, r.memoryUsedGB));
    report.items.append(lastRestart(r.uptime));
    report.items.append(gatekeeper(r.gatekeeperOn));
    report.items.append(integrityProtection(r.sip));
    for (const DisplayInfo &d : r.displays)
        report.items.append(display(d));
    if (r.battery)
        report.items.append(battery(*r.battery));
    if (r.rosetta)
        report.items.append(rosetta(*r.rosetta));
    report.items.append(lowPowerMode(r.hasLowPowerMode, r.power));
    return report;
}

HealthReport run(const SystemProfile &profile, const HardwareDetails &hardware, double memoryUsedGB)
{
    return report(measure(profile, hardware, memoryUsedGB));
}

} // namespace HealthChecks
