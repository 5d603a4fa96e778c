#pragma once

#include <QJsonValue>

#include <cmath>
#include <optional>

namespace JsonInteger {

// A JSON number that is a whole signed 64-bit integer; nothing for fractions,
// other types and numbers out of range.
inline std::optional<qint64> read(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || d < -9.2e18 || d > 9.2e18)
        return std::nullopt;
    // The exact integer where the document kept one, beyond a double's precision.
    return v.toInteger(qint64(d));
}

} // namespace JsonInteger
