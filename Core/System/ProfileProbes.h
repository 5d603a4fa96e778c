#pragma once

#include "System/ProcessInfo.h"
#include "System/SystemProfile.h"

#include <QSet>
#include <QString>

// The probes SystemProfile::detect runs, as independent readings that may run side
// by side (each index once, from any thread), and the profile made from them once
// all have run. The core counts of the performance levels are read by the probe
// that reads the levels, only on a Mac that has several.
class ProfileProbes
{
public:
    static constexpr qsizetype count = 7;

    void read(qsizetype probe);
    SystemProfile profile() const;

private:
    SystemProfile m_profile;
    ProcessInfo::Version m_os;
    QString m_brand;
    QString m_battery;
    QString m_arm64;
    QSet<QString> m_pmsetKeys;
};
