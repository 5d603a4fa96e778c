/*
 * Turns the four boost switches into a JSON object and back, refusing an incomplete object instead
 * of filling in defaults.
 */
#include "Boost/BoostOptions.h"

#include "System/JsonRead.h"

QJsonObject BoostOptions::toJson() const
{
    return {{QStringLiteral("throttleBackgroundApps"), throttleBackgroundApps},
            {QStringLiteral("throttleSystemJobs"), throttleSystemJobs},
            {QStringLiteral("throttleAllOtherApps"), throttleAllOtherApps},
            {QStringLiteral("keepAwake"), keepAwake}};
}

std::optional<BoostOptions> BoostOptions::fromJson(const QJsonValue &value)
{
    // A value that is no object gives an empty one here, and the check below refuses it.
    const QJsonObject o = value.toObject();
    const auto background = JsonRead::boolean(o, QStringLiteral("throttleBackgroundApps"));
    const auto jobs = JsonRead::boolean(o, QStringLiteral("throttleSystemJobs"));
    const auto all = JsonRead::boolean(o, QStringLiteral("throttleAllOtherApps"));
    const auto awake = JsonRead::boolean(o, QStringLiteral("keepAwake"));
    if (!value.isObject() || !background || !jobs || !all || !awake)
        return std::nullopt;
    // Filled by position, so this order must follow the declaration; swapped booleans would still
    // compile.
    return BoostOptions{*background, *jobs, *all, *awake};
}
