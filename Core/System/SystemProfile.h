#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The facts about this Mac that decide which tweaks fit it. A plain value.
struct SystemProfile
{
    QString model;
    QString cpu = QStringLiteral("Apple silicon");
    int cores = 0;
    int memoryGB = 0;
    QString osVersion;
    bool isLaptop = false;
    bool isAppleSilicon = false;
    QSet<QString> pmsetKeys; // offered on any power source, not only the one in use
    std::optional<int> performanceCores; // only on a Mac with several performance levels
    std::optional<int> efficiencyCores;

    // Gathers the profile from a handful of tool runs, side by side (ProfileProbes).
    // Never fails: a probe that gives nothing leaves its field's fallback. Blocks
    // while the tools run.
    static SystemProfile detect();

    // The sentence for the first requirement tag this Mac does not meet, or
    // nothing when it meets them all (or there are none). Unknown tags are ignored.
    std::optional<QString> unfitReason(const std::optional<QStringList> &requirements) const;

    friend bool operator==(const SystemProfile &, const SystemProfile &) = default;
};
