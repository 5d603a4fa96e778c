#pragma once

#include "Monitor/HealthItem.h"

#include <QList>

// The health check's items, in the order the checks ran, and the score they give.
struct HealthReport
{
    QList<HealthItem> items;

    // The items whose status is not notMeasured.
    QList<HealthItem> measured() const;
    // The measured items' points (pass 1, warn 0.5, fail 0) over their number, times
    // 100, rounded half away from zero; 0 when nothing was measured.
    double score() const;

    friend bool operator==(const HealthReport &, const HealthReport &) = default;
};
