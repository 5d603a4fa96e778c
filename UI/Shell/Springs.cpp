/*
 * Wraps damped springs as Qt easing curves, each meant to run for the duration settleMs() gives
 * for the same response and damping. The numbers in each curve's template arguments must therefore
 * match those of its duration in the header.
 */
#include "Springs.h"

#include "Motion.h"

#include <QtMath>

namespace {

// A spring's progress over its settle time, as an easing function of 0..1.
template <int ResponseMs, int DampingPercent>
qreal progress(qreal t)
{
    constexpr qreal response = ResponseMs / 1000.0;
    constexpr qreal damping = DampingPercent / 100.0;
    if (t >= 1.0)
        return 1.0;
    const qreal total = Springs::settleMs(response, damping) / 1000.0;
    // Dividing by the spring's value at the settle time makes the curve meet 1 at its end, without
    // a small jump from the remaining error.
    return Motion::springAt(t * total, response, damping) / Motion::springAt(total, response, damping);
}

template <int ResponseMs, int DampingPercent>
QEasingCurve curve()
{
    QEasingCurve c;
    c.setCustomType(progress<ResponseMs, DampingPercent>);
    return c;
}

} // namespace

QEasingCurve Springs::nav()
{
    static const QEasingCurve c = curve<380, 82>();
    return c;
}

QEasingCurve Springs::hover()
{
    static const QEasingCurve c = curve<300, 70>();
    return c;
}

QEasingCurve Springs::mood()
{
    static const QEasingCurve c = curve<400, 70>();
    return c;
}

QEasingCurve Springs::press()
{
    static const QEasingCurve c = curve<420, 86>();
    return c;
}

int Springs::settleMs(double response, double damping)
{
    // The oscillation's envelope e^(-damping * omega * t) falls below 1/500.
    const double omega = 2 * M_PI / response;
    // For the navigation spring omega is about 16.53, so ln 500 / (0.82 * 16.53) is about 0.4584
    // s, rounded up to 459 ms. Both arguments must be above zero.
    return int(std::ceil(std::log(500.0) / (damping * omega) * 1000.0));
}

Springs *Springs::create(QQmlEngine *, QJSEngine *)
{
    return new Springs;
}
