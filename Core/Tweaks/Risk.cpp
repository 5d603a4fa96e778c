/*
 * Converts risk levels to and from their words; matching is case-sensitive, so "High" gives
 * nothing.
 */
#include "Tweaks/Risk.h"

std::optional<Risk> riskFromText(const QString &text)
{
    if (text == QLatin1String("low"))
        return Risk::low;
    if (text == QLatin1String("medium"))
        return Risk::medium;
    if (text == QLatin1String("high"))
        return Risk::high;
    return std::nullopt;
}

QString riskText(Risk risk)
{
    switch (risk) {
    case Risk::medium:
        return QStringLiteral("medium");
    case Risk::high:
        return QStringLiteral("high");
    case Risk::low:
        // Leaves the switch for the last return, which also serves a value outside the enum.
        break;
    }
    return QStringLiteral("low");
}
