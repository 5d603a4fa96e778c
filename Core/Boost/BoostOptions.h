#pragma once

#include <QJsonObject>

#include <optional>

// What a boost session does.
struct BoostOptions
{
    bool throttleBackgroundApps = true;
    bool throttleSystemJobs = true;
    bool throttleAllOtherApps = false; // every other application that shows in the Dock
    bool keepAwake = true;

    friend bool operator==(const BoostOptions &, const BoostOptions &) = default;

    QJsonObject toJson() const;
    // Nothing unless all four keys hold truth values.
    static std::optional<BoostOptions> fromJson(const QJsonValue &value);
};
