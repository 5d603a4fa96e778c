#include "Monitor/HealthReport.h"

#include <cmath>

QList<HealthItem> HealthReport::measured() const
{
    QList<HealthItem> list;
    for (const HealthItem &i : items)
        if (i.status != HealthItem::Status::notMeasured)
            list << i;
    return list;
}

double HealthReport::score() const
{
    const QList<HealthItem> m = measured();
    if (m.isEmpty())
        return 0;
    double points = 0;
    for (const HealthItem &i : m)
        points += i.status == HealthItem::Status::pass ? 1.0 : i.status == HealthItem::Status::warn ? 0.5 : 0.0;
    return std::round(points / double(m.size()) * 100.0);
}
