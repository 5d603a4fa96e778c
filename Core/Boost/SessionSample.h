#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One look at the Mac during a boost session, taken every 2 s.
struct SessionSample
{
    double t = 0;                  // seconds since the session started
    double cpu = 0;                // whole-Mac CPU load, percent
    std::optional<double> gpu;     // GPU load, percent
    double memory = 0;             // memory in use, percent of installed memory
    int thermal = 0;               // 0 nominal, 1 fair, 2 serious, 3 critical
    std::optional<double> cpuTemp; // °C
    std::optional<double> gpuTemp; // °C
    std::optional<QString> top;    // the busiest other process
    double topCPU = 0;             // its CPU percent; 0 without `top`

    friend bool operator==(const SessionSample &, const SessionSample &) = default;

    // The hotter of the two temperatures that are present.
    std::optional<double> hottest() const;
    bool throttled() const { return thermal > 1; }

    // Absent optional fields are left out.
    QJsonObject toJson() const;
    // Nothing when a required key is missing or a key has the wrong type; the
    // optional keys may be missing or null.
    static std::optional<SessionSample> fromJson(const QJsonValue &value);
};
