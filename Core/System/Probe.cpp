/*
 * Runs tools for their text and parses numbers strictly, giving nothing instead of a partial or
 * rounded result.
 */
#include "System/Probe.h"

#include "System/Shell.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace Probe {

QString output(const QString &path, const QStringList &args)
{
    return Shell::run(path, args).out;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    // The pattern comes first because toLongLong alone would accept surrounding spaces. Its own
    // check then catches overflow, such as 9223372036854775808.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<int> wholeInt(const QString &text)
{
    const std::optional<qint64> v = wholeNumber(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*v);
}

std::optional<double> decimal(const QString &text)
{
    // QLocale::toDouble accepts surrounding white space; the whole text must be the number.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    // Group separators are rejected, so "1,000" is not read as 1000.
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    const double v = c.toDouble(text, &ok);
    // The C locale also parses "inf" and "nan", which are not usable readings.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace Probe
