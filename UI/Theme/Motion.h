#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether anything animates, and the shared animation curves.
class Motion : public QObject
{
    Q_OBJECT
    // Read afresh at every use: a view asks at the moment it decides.
    Q_PROPERTY(bool on READ on)
    Q_PROPERTY(QEasingCurve page READ page CONSTANT)
    Q_PROPERTY(QEasingCurve rise READ rise CONSTANT)
    Q_PROPERTY(QEasingCurve gauge READ gauge CONSTANT)
    Q_PROPERTY(QEasingCurve easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QEasingCurve toggleSpring READ toggleSpring CONSTANT)
    Q_PROPERTY(int pageDuration READ pageDuration CONSTANT)
    Q_PROPERTY(int riseDuration READ riseDuration CONSTANT)
    Q_PROPERTY(int gaugeDuration READ gaugeDuration CONSTANT)
    Q_PROPERTY(int toggleSpringDuration READ toggleSpringDuration CONSTANT)
    Q_PROPERTY(int riseStagger READ riseStagger CONSTANT)
    Q_PROPERTY(int riseLimit READ riseLimit CONSTANT)
    QML_ELEMENT
    QML_SINGLETON

public:
    static bool on();
    // "on" animates, "off" does not; anything else (or nothing, or another type)
    // follows the system's reduce-motion preference.
    static bool decide(const QVariant &animations, bool reduceMotion);
    // The system's reduce-motion preference, where the Mac keeps it.
    static bool reduceMotion();

    static QEasingCurve page();
    static QEasingCurve rise();
    static QEasingCurve gauge();
    // The platform's standard ease-out curve.
    static QEasingCurve easeOut();
    // A spring of response 0.28 s and damping fraction 0.72, over toggleSpringDuration.
    static QEasingCurve toggleSpring();

    static int pageDuration() { return 460; }
    static int riseDuration() { return 340; }
    static int gaugeDuration() { return 1100; }
    static int toggleSpringDuration() { return 520; }
    // Delay between list items, and the first index that no longer rises.
    static int riseStagger() { return 35; }
    static int riseLimit() { return 14; }

    // Spring progress at a time in seconds (1 at rest).
    static qreal springAt(qreal seconds, qreal response, qreal damping);

    static Motion *create(QQmlEngine *, QJSEngine *);

private:
    Motion() = default;
};
