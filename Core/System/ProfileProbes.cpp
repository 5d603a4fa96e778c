/*
 * Collects facts about the host one probe index at a time and turns them into a profile
 * afterwards. read() stores raw readings, several of them plain tool output, and profile()
 * interprets that text. No lock guards the members, so reads may overlap only as long as no two
 * cases write the same one, and profile() must wait until they have all returned.
 */
#include "System/ProfileProbes.h"

#include "System/PowerSettings.h"
#include "System/Probe.h"

namespace {

// These values are the probe indexes, 0 for Host to 6 for Power; a new one also needs
// ProfileProbes::count raised from 7.
enum Reading { Host, Levels, Model, Brand, Battery, Arm64, Power };

QString sysctl(const QString &name)
{
    return Probe::output(QStringLiteral("/usr/sbin/sysctl"), {QStringLiteral("-n"), name});
}

} // namespace

void ProfileProbes::read(qsizetype probe)
{
    // Each probe writes only its own fields.
    switch (Reading(probe)) {
    case Host:
        m_os = ProcessInfo::operatingSystemVersion();
        m_profile.cores = ProcessInfo::processorCount();
        // Whole gibibytes, rounded down: 17179869184 bytes give 16.
        m_profile.memoryGB = int(ProcessInfo::physicalMemory() / 1073741824);
        break;
    case Levels:
        // A missing or unreadable level count is taken as 1, which leaves both core counts empty.
        if (Probe::wholeNumber(sysctl(QStringLiteral("hw.nperflevels"))).value_or(1) > 1) {
            m_profile.performanceCores = Probe::wholeInt(sysctl(QStringLiteral("hw.perflevel0.logicalcpu")));
            m_profile.efficiencyCores = Probe::wholeInt(sysctl(QStringLiteral("hw.perflevel1.logicalcpu")));
        }
        break;
    case Model:
        m_profile.model = sysctl(QStringLiteral("hw.model"));
        break;
    case Brand:
        m_brand = sysctl(QStringLiteral("machdep.cpu.brand_string"));
        break;
    case Battery:
        m_battery = Probe::output(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g"), QStringLiteral("batt")});
        break;
    case Arm64:
        m_arm64 = sysctl(QStringLiteral("hw.optional.arm64"));
        break;
    case Power:
        m_pmsetKeys = PowerSettings::names();
        break;
    }
}

SystemProfile ProfileProbes::profile() const
{
    SystemProfile p = m_profile;
    // Without a brand reading the default text from SystemProfile stays.
    if (!m_brand.isEmpty())
        p.cpu = m_brand;
    p.osVersion = QStringLiteral("macOS %1.%2.%3").arg(m_os.major).arg(m_os.minor).arg(m_os.patch);
    p.isLaptop = m_battery.contains(QLatin1String("InternalBattery"));
    p.isAppleSilicon = m_arm64 == QLatin1String("1");
    p.pmsetKeys = m_pmsetKeys;
    return p;
}
