/*
 * Turns loosely typed JSON values into exact C++ types, refusing a mismatch instead of converting
 * it. The plain readers answer with an empty optional, so a missing key and a wrong type look the
 * same to the caller. The optional readers separate the two cases: the returned bool tells whether
 * the field is acceptable, and the value goes into the caller's variable.
 */
#include "System/JsonRead.h"

#include <cmath>
#include <limits>

namespace {

// 2^53: beyond it a double no longer holds every whole number.
constexpr double kExactWhole = 9007199254740992.0;

std::optional<qint32> asInt32(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::trunc(d) || d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(d);
}

// A missing key reads as undefined, which Qt keeps apart from an explicit null.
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

std::optional<qint64> int64(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::trunc(d) || std::abs(d) > kExactWhole)
        return std::nullopt;
    return qint64(d);
}

std::optional<QJsonArray> array(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isArray() ? std::optional<QJsonArray>(v.toArray()) : std::nullopt;
}

// One element of another type rejects the whole list, so no shortened list is returned. An empty
// array is valid and gives an empty list.
std::optional<QStringList> textList(const QJsonObject &o, const QString &key)
{
    const std::optional<QJsonArray> items = array(o, key);
    if (!items)
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &v : *items) {
        if (!v.isString())
            return std::nullopt;
        list.append(v.toString());
    }
    return list;
}

std::optional<QList<std::optional<QString>>> optionalTextList(const QJsonObject &o, const QString &key)
{
    const std::optional<QJsonArray> items = array(o, key);
    if (!items)
        return std::nullopt;
    QList<std::optional<QString>> list;
    for (const QJsonValue &v : *items) {
        if (v.isString())
            list.append(v.toString());
        else if (v.isNull())
            list.append(std::nullopt);
        else
            return std::nullopt;
    }
    return list;
}

// An absent field leaves `out` untouched, so pass it in empty.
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

// Unlike the two readers above, a value that is refused also empties `out`.
bool optionalInt32(const QJsonObject &o, const QString &key, std::optional<qint32> &out)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return true;
    out = asInt32(v);
    return out.has_value();
}

} // namespace JsonRead
