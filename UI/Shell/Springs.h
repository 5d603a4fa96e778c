#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The window's springs, as easing curves over the time each takes to settle:
// navigation (response 0.38 s, damping 0.82), the mascot's hover (0.3 s, 0.7),
// its change of mood (0.4 s, 0.7) and the press that opens the Ask panel
// (0.42 s, 0.86).
class Springs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QEasingCurve nav READ nav CONSTANT)
    Q_PROPERTY(int navDuration READ navDuration CONSTANT)
    Q_PROPERTY(QEasingCurve hover READ hover CONSTANT)
    Q_PROPERTY(int hoverDuration READ hoverDuration CONSTANT)
    Q_PROPERTY(QEasingCurve mood READ mood CONSTANT)
    Q_PROPERTY(int moodDuration READ moodDuration CONSTANT)
    Q_PROPERTY(QEasingCurve press READ press CONSTANT)
    Q_PROPERTY(int pressDuration READ pressDuration CONSTANT)
    QML_ELEMENT
    QML_SINGLETON

public:
    static QEasingCurve nav();
    static QEasingCurve hover();
    static QEasingCurve mood();
    static QEasingCurve press();
    static int navDuration() { return settleMs(0.38, 0.82); }
    static int hoverDuration() { return settleMs(0.3, 0.7); }
    static int moodDuration() { return settleMs(0.4, 0.7); }
    static int pressDuration() { return settleMs(0.42, 0.86); }

    // Milliseconds until the spring stays within 0.2 % of its target.
    static int settleMs(double response, double damping);

    static Springs *create(QQmlEngine *, QJSEngine *);

private:
    Springs() = default;
};
