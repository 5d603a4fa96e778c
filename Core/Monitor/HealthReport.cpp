/*
 * Derives all the summaries of a health check from its list of items. Nothing is cached: each call
 * walks the items again, so the results follow any change to the list. NotMeasured items count
 * neither for nor against the score, and verdict() builds on that score.
 */
#include "Monitor/HealthReport.h"

#include <algorithm>
#include <cmath>

namespace {

// Wraps each item in a QVariant, so that views can read its gadget properties.
QVariantList asVariants(const QList<HealthItem> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const HealthItem &item : items)
        list.append(QVariant::fromValue(item));
    return list;
}

} // namespace

QList<HealthItem> HealthReport::measured() const
{
    QList<HealthItem> list;
    for (const HealthItem &item : items)
        if (item.status != HealthItem::Status::NotMeasured)
            list.append(item);
    return list;
}

int HealthReport::measuredCount() const
{
    return int(std::count_if(items.begin(), items.end(),
                             [](const HealthItem &item) { return item.status != HealthItem::Status::NotMeasured; }));
}

int HealthReport::passed() const
{
    return int(std::count_if(items.begin(), items.end(),
                             [](const HealthItem &item) { return item.status == HealthItem::Status::Pass; }));
}

QList<HealthItem> HealthReport::problems() const
{
    QList<HealthItem> list;
    for (const HealthItem &item : items)
        if (item.status == HealthItem::Status::Warn || item.status == HealthItem::Status::Fail)
            list.append(item);
    return list;
}

double HealthReport::score() const
{
    const QList<HealthItem> counted = measured();
    // Avoids dividing by zero; verdict() later tells this 0 from a real one.
    if (counted.isEmpty())
        return 0;
    double weight = 0;
    // Six passes, one warning and one failure give 6.5 of 8, or 81.25, which rounds to 81.
    for (const HealthItem &item : counted)
        weight += item.status == HealthItem::Status::Pass ? 1 : item.status == HealthItem::Status::Warn ? 0.5 : 0;
    return std::round(weight / double(counted.size()) * 100); // halves away from zero
}

QString HealthReport::verdict() const
{
    // The limits apply to the rounded score: 16 points of 23 is 69.57, becomes 70 and reads
    // "Good".
    const double s = score();
    if (s >= 90)
        return QStringLiteral("Healthy");
    if (s >= 70)
        return QStringLiteral("Good");
    if (s >= 50)
        return QStringLiteral("Needs care");
    // A score below 50 is either truly low or the 0 of an empty measurement, so the items decide.
    return measured().isEmpty() ? QStringLiteral("Checking") : QStringLiteral("Poor");
}

QString HealthReport::headline() const
{
    // Nothing was checked yet, so nothing can be said to check out.
    if (items.isEmpty())
        return QStringLiteral("The checks are still running");
    const qsizetype count = problems().size();
    if (count == 0)
        return QStringLiteral("Everything checks out");
    return QString::number(count) + (count == 1 ? QStringLiteral(" thing") : QStringLiteral(" things"))
        + QStringLiteral(" to look at");
}

QVariantList HealthReport::itemList() const
{
    return asVariants(items);
}

QVariantList HealthReport::problemList() const
{
    return asVariants(problems());
}
