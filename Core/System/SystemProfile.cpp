#include "System/SystemProfile.h"

#include "System/PowerSettings.h"
#include "System/ProcessInfo.h"
#include "System/Probe.h"

namespace {

QString sysctl(const QString &name)
{
    return Probe::output(QStringLiteral("/usr/sbin/sysctl"), {QStringLiteral("-n"), name});
}

} // namespace

SystemProfile SystemProfile::detect()
{
    SystemProfile p;
    const ProcessInfo::Version os = ProcessInfo::operatingSystemVersion();
    const bool severalLevels = Probe::wholeNumber(sysctl(QStringLiteral("hw.nperflevels"))).value_or(1) > 1;
    p.model = sysctl(QStringLiteral("hw.model"));
    const QString brand = sysctl(QStringLiteral("machdep.cpu.brand_string"));
    if (!brand.isEmpty())
        p.cpu = brand;
    p.cores = ProcessInfo::processorCount();
    p.memoryGB = int(ProcessInfo::physicalMemory() / 1073741824);
    p.osVersion = QStringLiteral("macOS %1.%2.%3").arg(os.major).arg(os.minor).arg(os.patch);
    p.isLaptop = Probe::output(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g"), QStringLiteral("batt")})
                     .contains(QLatin1String("InternalBattery"));
    p.isAppleSilicon = sysctl(QStringLiteral("hw.optional.arm64")) == QLatin1String("1");
    p.pmsetKeys = PowerSettings::names();
    if (severalLevels) {
        p.performanceCores = Probe::wholeInt(sysctl(QStringLiteral("hw.perflevel0.logicalcpu")));
        p.efficiencyCores = Probe::wholeInt(sysctl(QStringLiteral("hw.perflevel1.logicalcpu")));
    }
    return p;
}

std::optional<QString> SystemProfile::unfitReason(const std::optional<QStringList> &requirements) const
{
    if (!requirements)
        return std::nullopt;
    const QString pmsetTag = QStringLiteral("pmset:");
    for (const QString &tag : *requirements) {
        if (tag == QLatin1String("laptop")) {
            if (!isLaptop)
                return QStringLiteral("Only for MacBooks.");
        } else if (tag == QLatin1String("desktop")) {
            if (isLaptop)
                return QStringLiteral("Only for desktop Macs.");
        } else if (tag == QLatin1String("applesilicon")) {
            if (!isAppleSilicon)
                return QStringLiteral("Only for Apple silicon Macs.");
        } else if (tag == QLatin1String("intel")) {
            if (isAppleSilicon)
                return QStringLiteral("Only for Intel Macs.");
        } else if (tag == QLatin1String("hybrid")) {
            if (efficiencyCores.value_or(0) <= 0)
                return QStringLiteral("Only for Macs with performance and efficiency cores.");
        } else if (tag.startsWith(pmsetTag)) {
            const QString name = tag.mid(pmsetTag.size());
            if (!pmsetKeys.contains(name))
                return QStringLiteral("This Mac has no ") + name + QStringLiteral(" power setting.");
        }
    }
    return std::nullopt;
}
