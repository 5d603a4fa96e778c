/*
 * Derives a crash group's identity, date range and explanation from its reports, which it reads
 * without changing them.
 */
#include "Monitor/CrashGroup.h"

#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

QDateTime earliest()
{
    return QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min(), QTimeZone::utc());
}

const auto byDate = [](const CrashReport &a, const CrashReport &b) { return a.date < b.date; };

// The first report's value that is present, in the group's order; empty text when none is.
QString firstPresent(const QList<CrashReport> &reports, std::optional<QString> CrashReport::*field)
{
    for (const CrashReport &r : reports)
        if (r.*field)
            return *(r.*field);
    return {};
}

} // namespace

QString CrashGroup::id() const
{
    return app + CrashReport::title(kind);
}

QDateTime CrashGroup::latest() const
{
    if (reports.isEmpty())
        return earliest();
    // Searches all dates, so the result does not depend on the order of the list. The early return
    // above matters, because the end iterator of an empty list must not be read.
    return std::max_element(reports.begin(), reports.end(), byDate)->date;
}

QDateTime CrashGroup::first() const
{
    if (reports.isEmpty())
        return earliest();
    return std::min_element(reports.begin(), reports.end(), byDate)->date;
}

CrashExplanation CrashGroup::explanation() const
{
    // Exception and detail are looked up separately, so they may come from different reports of
    // the group.
    return CrashExplanation::of(kind, app, int(reports.size()), firstPresent(reports, &CrashReport::exception),
                                firstPresent(reports, &CrashReport::detail));
}
