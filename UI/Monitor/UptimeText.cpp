/*
 * Words the sampler's uptime in its two largest units, counting 0 without a sampler.
 */
#include "UptimeText.h"

#include "Monitor/SystemSampler.h"

#include <cmath>

QString UptimeText::text() const
{
    return of(sampler() ? sampler()->snapshot().uptime : 0);
}

QString UptimeText::of(double seconds)
{
    // NaN and infinity have no integer value, so they count as 0, like negative times.
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    if (s < 86400)
        return QStringLiteral("%1h %2m").arg(s / 3600).arg(s % 3600 / 60);
    return QStringLiteral("%1d %2h").arg(s / 86400).arg(s % 86400 / 3600);
}
