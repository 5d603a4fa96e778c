#pragma once

#include <QString>

#include <optional>

// One check of the Mac health check and its verdict.
struct HealthItem
{
    enum class Status { pass, warn, fail, notMeasured };

    QString id;     // stable key of the check: "disk", "smart", "thermal", ...
    QString title;
    QString detail; // the measured value in words
    Status status = Status::notMeasured;
    std::optional<QString> fix;
    QString icon;   // a system symbol name

    friend bool operator==(const HealthItem &, const HealthItem &) = default;
};
