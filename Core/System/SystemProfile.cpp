/*
 * Builds the profile of this Mac and tests a tweak's requirement tags against it. detect() hands
 * the probe indexes to ParallelReads and assembles the profile from the shared ProfileProbes
 * object; unfitReason() only reads the finished value.
 */
#include "System/SystemProfile.h"

#include "System/ParallelReads.h"
#include "System/ProfileProbes.h"

SystemProfile SystemProfile::detect()
{
    ProfileProbes probes;
    // The lambda refers to the local probes object, so all reads must be over when run() returns.
    ParallelReads::run(ProfileProbes::count, [&](qsizetype probe) { probes.read(probe); });
    return probes.profile();
}

std::optional<QString> SystemProfile::unfitReason(const std::optional<QStringList> &requirements) const
{
    if (!requirements)
        return std::nullopt;
    const QString pmsetTag = QStringLiteral("pmset:");
    // The order of the tags decides which sentence is given when several are unmet; an empty list
    // passes.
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
            // An unread efficiency core count is treated as none.
            if (efficiencyCores.value_or(0) <= 0)
                return QStringLiteral("Only for Macs with performance and efficiency cores.");
        } else if (tag.startsWith(pmsetTag)) {
            // The tag pmset:womp looks up womp, and the match is case-sensitive.
            const QString name = tag.mid(pmsetTag.size());
            if (!pmsetKeys.contains(name))
                return QStringLiteral("This Mac has no ") + name + QStringLiteral(" power setting.");
        }
    }
    return std::nullopt;
}
