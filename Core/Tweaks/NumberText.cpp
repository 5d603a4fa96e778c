/*
 * Turns numbers into text. Integer text goes through truncated(), which holds the range check, so
 * a whole number too large for 64 bits gives nothing instead of exponent notation.
 */
#include "Tweaks/NumberText.h"

#include <QLocale>

#include <cmath>

namespace NumberText {

bool isWhole(double n)
{
    // The finite test is needed because rounding infinity gives infinity, which would compare
    // equal.
    return std::isfinite(n) && std::round(n) == n;
}

std::optional<qint64> truncated(double n)
{
    if (!std::isfinite(n))
        return std::nullopt;
    const double t = std::trunc(n);
    // 2^63 is exact as a double; everything below it (and from -2^63) fits.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return std::nullopt;
    // Converting a double outside the range is undefined in C++, so the check must come first.
    return qint64(t);
}

std::optional<QString> integerForm(double n)
{
    const auto t = truncated(n);
    if (!t)
        return std::nullopt;
    return QString::number(*t);
}

std::optional<QString> plainForm(double n)
{
    if (!std::isfinite(n))
        return std::nullopt;
    if (isWhole(n))
        return integerForm(n);
    return QString::number(n, 'g', QLocale::FloatingPointShortest);
}

std::optional<QString> defaultsText(const JSONValue &value, const QString &type)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isText())
        return value.toText();
    // Only the exact type word "int" cuts 2.7 to "2"; any other word gives "2.7".
    return type == QLatin1String("int") ? integerForm(value.toNumber()) : plainForm(value.toNumber());
}

} // namespace NumberText
