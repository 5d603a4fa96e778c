/*
 * Looks up one item of a health report by its id, and lists the ids in report order, so that tests
 * can check both.
 */
#pragma once

#include "Monitor/HealthReport.h"

#include <QStringList>

#include <optional>

// The report's item with that id.
inline std::optional<HealthItem> findItem(const HealthReport &report, const QString &id)
{
    for (const HealthItem &item : report.items)
        if (item.id == id)
            return item;
    return std::nullopt;
}

inline QStringList itemIds(const HealthReport &report)
{
    QStringList ids;
    for (const HealthItem &item : report.items)
        ids << item.id;
    return ids;
}
