#include "System/ByteCount.h"

#include <array>

namespace {

struct Unit {
    const char *name;
    int decimals;
};
constexpr std::array<Unit, 6> kUnits = {{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

constexpr quint64 power10(int n)
{
    quint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

namespace ByteCount {

QString fileText(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
    // The magnitude as unsigned: the most negative count has no positive twin.
    const quint64 magnitude = bytes < 0 ? quint64(0) - quint64(bytes) : quint64(bytes);
    if (magnitude < 1000)
        return sign + QString::number(magnitude) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));

    // Rounded in whole decimal steps of the unit, so that exact halves are found.
    size_t unit = 0;
    quint64 steps = 0;
    for (;; ++unit) {
        const quint64 step = power10(3 * int(unit + 1) - kUnits[unit].decimals);
        steps = magnitude / step;
        const quint64 rest = magnitude % step;
        if (2 * rest > step || (2 * rest == step && steps % 2 == 1))
            ++steps;
        // 999,500 bytes would be "1000 KB": that is the next unit's 1.
        if (steps < 1000 * power10(kUnits[unit].decimals) || unit + 1 == kUnits.size())
            break;
    }
    const quint64 scale = power10(kUnits[unit].decimals);
    QString number = QString::number(steps / scale);
    QString fraction = QString::number(steps % scale).rightJustified(kUnits[unit].decimals, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;
    return sign + number + QLatin1Char(' ') + QLatin1String(kUnits[unit].name);
}

} // namespace ByteCount
