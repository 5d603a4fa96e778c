/*
 * Converts between Qt JSON values and the three-case catalog value; null, arrays and objects have
 * no counterpart here.
 */
#include "Tweaks/JSONValue.h"

#include <cmath>

std::optional<JSONValue> JSONValue::fromJson(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return JSONValue(v.toBool());
    case QJsonValue::Double:
        return JSONValue(v.toDouble());
    case QJsonValue::String:
        return JSONValue(v.toString());
    default:
        return std::nullopt;
    }
}

QJsonValue JSONValue::toJson() const
{
    if (isBool())
        return QJsonValue(toBool());
    if (isNumber()) {
        // Whole numbers go back as integers so that 2 is written as 2, not 2.0.
        const double n = toNumber();
        // Below this limit, 2 to the power 53, a double holds each whole number exactly and the
        // cast cannot overflow.
        if (std::trunc(n) == n && std::abs(n) < 9007199254740992.0)
            return QJsonValue(qint64(n));
        return QJsonValue(n);
    }
    return QJsonValue(toText());
}
