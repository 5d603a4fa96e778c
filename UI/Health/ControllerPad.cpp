/*
 * Turns a battery level into a whole percent and its text; a negative level gives no text.
 */
#include "ControllerPad.h"

#include <cmath>

int ControllerPad::wholePercent(float level)
{
    // 0.196 gives 19.6 and is cut to 19, not rounded up to 20.
    return int(std::trunc(std::round(double(level) * 100.0 * 1e4) / 1e4));
}

QString ControllerPad::batteryTextOf(float level, bool charging)
{
    if (level < 0)
        return {};
    QString text = QString::asprintf("%d%%", wholePercent(level));
    if (charging)
        text += QStringLiteral(" · charging");
    return text;
}
