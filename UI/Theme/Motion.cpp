/*
 * Decides whether views animate and supplies the easing curves they animate with. on() combines
 * the stored setting with the system preference at each call, so a change in either counts at the
 * next question. The curves are built once, on first use, and handed out as copies; the spring is
 * computed by springAt() rather than drawn as a Bezier segment.
 */
#include "Motion.h"

#include "AppSettings.h"
#include "Platform/UserDefaults.h"

#include <QPointF>
#include <QtMath>

namespace {

QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c;
}

qreal toggleSpringProgress(qreal t)
{
    const qreal seconds = t * Motion::toggleSpringDuration() / 1000.0;
    // The spring has not quite settled when the duration ends (about 0.9998), so dividing by that
    // value lets the curve meet 1.0 without a jump. Midway it overshoots, to about 1.04 near 0.2
    // s.
    const qreal end = Motion::springAt(Motion::toggleSpringDuration() / 1000.0, 0.28, 0.72);
    return t >= 1.0 ? 1.0 : Motion::springAt(seconds, 0.28, 0.72) / end;
}

} // namespace

bool Motion::on()
{
    return decide(AppSettings::value(QStringLiteral("animations")), reduceMotion());
}

bool Motion::decide(const QVariant &animations, bool reduceMotion)
{
    if (animations.typeId() == QMetaType::QString) {
        const QString s = animations.toString();
        if (s == QLatin1String("on"))
            return true;
        if (s == QLatin1String("off"))
            return false;
    }
    // A stored truth value or the text "system" lands here too.
    return !reduceMotion;
}

bool Motion::reduceMotion()
{
    const QVariant v = UserDefaults(QStringLiteral("com.apple.universalaccess")).value(QStringLiteral("reduceMotion"));
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong() != 0;
    default:
        return false;
    }
}

QEasingCurve Motion::page()
{
    static const QEasingCurve c = bezier(0.22, 1, 0.36, 1);
    return c;
}

QEasingCurve Motion::rise()
{
    static const QEasingCurve c = bezier(0.33, 1, 0.68, 1);
    return c;
}

QEasingCurve Motion::gauge()
{
    return rise();
}

QEasingCurve Motion::easeOut()
{
    static const QEasingCurve c = bezier(0, 0, 0.58, 1);
    return c;
}

QEasingCurve Motion::toggleSpring()
{
    static const QEasingCurve c = [] {
        QEasingCurve e;
        // Qt takes a bare function pointer here, which cannot carry parameters, so the response
        // and damping are fixed inside the function.
        e.setCustomType(toggleSpringProgress);
        return e;
    }();
    return c;
}

qreal Motion::springAt(qreal seconds, qreal response, qreal damping)
{
    // An underdamped spring released from 0 towards 1.
    const qreal omega = 2 * M_PI / response;
    const qreal decay = damping * omega;
    // Damping must stay below 1: at 1 this is zero and the division below breaks down.
    const qreal omegaD = omega * qSqrt(1 - damping * damping);
    return 1 - qExp(-decay * seconds) * (qCos(omegaD * seconds) + decay / omegaD * qSin(omegaD * seconds));
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    return new Motion;
}
