#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// How the sampler's readings read wherever a page shows them: the monitor's
// cards, the network page's ping card, the menu-bar panel.
namespace ReadingTexts {

// A whole number, rounded to the nearest (halves away from zero) or cut towards
// zero; the dash for a value that is not finite.
QString nearest(double value);
QString towardZero(double value);
// The em dash of a value that was not read.
QString dash();

// "3 ms jitter" (nothing without a reading) and "0% loss".
QString jitter(std::optional<double> jitterMs);
QString loss(double lossPercent);
// The top of a ping chart: 1.25 × the largest ping when that is above 40 ms, else 40.
double pingScale(const QList<double> &history);

// The colour of a temperature in °C: muted when absent, the danger colour from
// 95, the warning colour from 85, the accent below.
QColor tempColor(std::optional<double> celsius);

} // namespace ReadingTexts
