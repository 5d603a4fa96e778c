/*
 * Stores a finding as six text keys and reads it back only when all six are present, so a finding
 * without a page keeps an empty text under "page".
 */
#include "Boost/SessionFinding.h"

#include "System/JsonRead.h"

QJsonObject SessionFinding::toJson() const
{
    return {{QStringLiteral("key"), key},       {QStringLiteral("title"), title}, {QStringLiteral("detail"), detail},
            {QStringLiteral("fix"), fix},       {QStringLiteral("page"), page},   {QStringLiteral("severity"), severity}};
}

std::optional<SessionFinding> SessionFinding::fromJson(const QJsonValue &value)
{
    // A value that is not an object becomes an empty object here, so it fails the key test below
    // without a check of its own.
    const QJsonObject o = value.toObject();
    const auto key = JsonRead::text(o, QStringLiteral("key"));
    const auto title = JsonRead::text(o, QStringLiteral("title"));
    const auto detail = JsonRead::text(o, QStringLiteral("detail"));
    const auto fix = JsonRead::text(o, QStringLiteral("fix"));
    const auto page = JsonRead::text(o, QStringLiteral("page"));
    const auto severity = JsonRead::text(o, QStringLiteral("severity"));
    if (!key || !title || !detail || !fix || !page || !severity)
        return std::nullopt;
    return SessionFinding{*key, *title, *detail, *fix, *page, *severity};
}
