/*
 * Reads single keys of a JSON object with strict types, never converting one type into another.
 * The plain readers fold "missing" and "wrong type" into one empty result, while the optional
 * readers keep them apart through their return value, so a record can lack a field without being
 * rejected.
 */
#include "Boost/JsonRead.h"

#include <cmath>
#include <limits>

namespace {

std::optional<qint32> asInt32(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The range is checked before the cast because converting an out-of-range double to an integer
    // is undefined. 3.0 passes; 2.5 and 2147483648 do not, nor do NaN (unequal to itself) and the
    // infinities.
    if (d != std::trunc(d) || d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(d);
}

bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

} // namespace

namespace JsonRead {

std::optional<QString> text(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<bool> boolean(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<double> number(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

std::optional<qint32> int32(const QJsonObject &o, const QString &key)
{
    return asInt32(o.value(key));
}

// Leaves out untouched when the key is absent or of the wrong type, so the caller must pass it in
// empty.
bool optionalText(const QJsonObject &o, const QString &key, std::optional<QString> &out)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

bool optionalNumber(const QJsonObject &o, const QString &key, std::optional<double> &out)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return true;
    if (!v.isDouble())
        return false;
    out = v.toDouble();
    return true;
}

bool optionalInt32(const QJsonObject &o, const QString &key, std::optional<qint32> &out)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return true;
    // Unlike the other optional readers, this clears out when the value is unsuitable.
    out = asInt32(v);
    return out.has_value();
}

} // namespace JsonRead
