/*
 * Turns a game entry into JSON and back, and hashes it for use as a key in Qt's hash containers.
 */
#include "Boost/GameEntry.h"

#include "System/JsonRead.h"

#include <QHashFunctions>

QJsonObject GameEntry::toJson() const
{
    QJsonObject o{{QStringLiteral("name"), name}, {QStringLiteral("path"), path}, {QStringLiteral("source"), source}};
    // Without a bundle id the key is left out, not written as null; fromJson reads either form as
    // no id.
    if (bundleID)
        o.insert(QStringLiteral("bundleID"), *bundleID);
    return o;
}

std::optional<GameEntry> GameEntry::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto name = JsonRead::text(o, QStringLiteral("name"));
    const auto path = JsonRead::text(o, QStringLiteral("path"));
    const auto source = JsonRead::text(o, QStringLiteral("source"));
    GameEntry e;
    if (!name || !path || !source || !JsonRead::optionalText(o, QStringLiteral("bundleID"), e.bundleID))
        return std::nullopt;
    e.name = *name;
    e.path = *path;
    e.source = *source;
    return e;
}

// Covers the same four fields as operator==, so equal entries hash equally. A field dropped from
// the comparison must be dropped here too.
size_t qHash(const GameEntry &e, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, e.name);
    seed = combine(seed, e.path);
    // Hashing the presence first tells an empty bundle id from a missing one, since those two also
    // compare unequal.
    seed = combine(seed, e.bundleID.has_value());
    if (e.bundleID)
        seed = combine(seed, *e.bundleID);
    return combine(seed, e.source);
}
