#include "System/SystemProfile.h"

#include "System/ParallelReads.h"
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
    // The probes are independent and run side by side; the core counts of the
    // performance levels are read only on a Mac that has several.
    enum Reading { Host, Levels, Model, Brand, Battery, Arm64, Power, Readings };
    SystemProfile p;
    ProcessInfo::Version os;
    QString brand, battery, arm64;
    QMap<QString, QString> settings;
    ParallelReads::run(Readings, [&](qsizetype reading) {
        switch (Reading(reading)) {
        case Host:
            os = ProcessInfo::operatingSystemVersion();
            p.cores = ProcessInfo::processorCount();
            p.memoryGB = int(ProcessInfo::physicalMemory() / 1073741824);
            break;
        case Levels:
            if (Probe::wholeNumber(sysctl(QStringLiteral("hw.nperflevels"))).value_or(1) > 1) {
                p.performanceCores = Probe::wholeInt(sysctl(QStringLiteral("hw.perflevel0.logicalcpu")));
                p.efficiencyCores = Probe::wholeInt(sysctl(QStringLiteral("hw.perflevel1.logicalcpu")));
            }
            break;
        case Model:
            p.model = sysctl(QStringLiteral("hw.model"));
            break;
        case Brand:
            brand = sysctl(QStringLiteral("machdep.cpu.brand_string"));
            break;
        case Battery:
            battery = Probe::output(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g"), QStringLiteral("batt")});
            break;
        case Arm64:
            arm64 = sysctl(QStringLiteral("hw.optional.arm64"));
            break;
        case Power:
            settings = PowerSettings::current();
            break;
        case Readings:
            break;
        }
    });
    if (!brand.isEmpty())
        p.cpu = brand;
    p.osVersion = QStringLiteral("macOS %1.%2.%3").arg(os.major).arg(os.minor).arg(os.patch);
    p.isLaptop = battery.contains(QLatin1String("InternalBattery"));
    p.isAppleSilicon = arm64 == QLatin1String("1");
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        p.pmsetKeys.insert(it.key());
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
