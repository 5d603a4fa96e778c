/*
 * Turns single readings into the text, chart scale or colour that shows them, with a fallback for
 * values that are absent or not finite.
 */
#include "ReadingTexts.h"

#include "PrintfText.h"
#include "Theme.h"

#include <algorithm>
#include <cmath>

namespace {

QString whole(double value)
{
    // Has to come before the cast, which is undefined for NaN and infinity.
    if (!std::isfinite(value))
        return ReadingTexts::dash();
    return QString::number(qint64(value));
}

} // namespace

namespace ReadingTexts {

QString nearest(double value)
{
    return whole(std::round(value));
}

QString towardZero(double value)
{
    return whole(std::trunc(value));
}

QString dash()
{
    return QStringLiteral("\u2014");
}

QString jitter(std::optional<double> jitterMs)
{
    // Halves go to the even neighbour here, so 2.5 reads as 2, whereas nearest() gives 3.
    return jitterMs ? PrintfText::format("%.0f ms jitter", *jitterMs) : QString();
}

QString loss(double lossPercent)
{
    return PrintfText::format("%.0f%% loss", lossPercent);
}

double pingScale(const QList<double> &history)
{
    const auto most = std::max_element(history.cbegin(), history.cend());
    // A largest ping of 80 gives 100; an empty history gives 40.
    return most != history.cend() && *most > 40 ? 1.25 * *most : 40;
}

QColor tempColor(std::optional<double> celsius)
{
    // NaN would fail both comparisons below and come out in the accent colour.
    if (!celsius || std::isnan(*celsius))
        return Theme::role(Palette::textMuted);
    if (*celsius >= 95)
        return Theme::high();
    if (*celsius >= 85)
        return Theme::medium();
    return Theme::role(Palette::accent);
}

} // namespace ReadingTexts
