#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One finding of a session report; `key` is unique within its report.
struct SessionFinding
{
    QString key;      // "throttle", "heat", "memory", "spike-<name>", "gpu" or "clean"
    QString title;
    QString detail;
    QString fix;
    QString page;     // "Power", "Monitor", "Cleaner", "Boost", "Startup" or "" for none
    QString severity; // "high", "medium" or "info"

    const QString &id() const { return key; }
    friend bool operator==(const SessionFinding &, const SessionFinding &) = default;

    QJsonObject toJson() const;
    // Nothing unless all six keys hold text.
    static std::optional<SessionFinding> fromJson(const QJsonValue &value);
};
