#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The state of the animated logo as a function of the time since it came on screen:
// the bars spring in one after another with a flash of glow, the letters rise, the
// flash settles, and then the glow breathes and a sheen sweeps the bars every 5.2 s.
// The view advances `time` while the idle loop runs; with motion off it rests at once.
class LogoTimeline : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QList<bool> barIn READ barIn NOTIFY changed)
    Q_PROPERTY(QList<bool> letterIn READ letterIn NOTIFY changed)
    Q_PROPERTY(QList<double> bars READ bars NOTIFY changed)
    Q_PROPERTY(QList<double> letters READ letters NOTIFY changed)
    Q_PROPERTY(double glow READ glow NOTIFY changed)
    Q_PROPERTY(double spread READ spread NOTIFY changed)
    Q_PROPERTY(double halo READ halo NOTIFY changed)
    Q_PROPERTY(double sheen READ sheen NOTIFY changed)
    QML_ELEMENT

public:
    explicit LogoTimeline(QObject *parent = nullptr);

    // Seconds since the entrance started; set by the view's frame clock.
    double time() const { return m_time; }
    void setTime(double seconds);
    Q_SIGNAL void changed();

    // True from an entrance with motion on until stop().
    bool running() const { return m_running; }
    Q_SIGNAL void runningChanged();

    // The view came on screen: with motion, the entrance and the idle loop start at
    // time 0; without, everything is shown at rest and nothing runs.
    Q_INVOKABLE void start(bool motion);
    // The view left the screen: the idle loop ends where it is.
    Q_INVOKABLE void stop();
    // A first entrance with motion, held still at a moment (pictures of the timeline).
    Q_INVOKABLE void holdAt(double seconds);

    // Which bars and letters have arrived, and how far each has come (0 away, 1 in
    // place; the bars' spring overshoots a little).
    QList<bool> barIn() const;
    QList<bool> letterIn() const;
    QList<double> bars() const;
    QList<double> letters() const;

    double glow() const;
    double spread() const;
    double halo() const;
    // The sheen band's position in the mark's 552-unit space (-300: out of sight).
    double sheen() const;

    // When each piece starts, in seconds.
    static double barStart(int i) { return 0.1 * i; }
    static double letterStart(int i) { return 0.6 + 0.06 * i; }

private:
    struct Glow
    {
        double glow, spread, halo;
    };
    Glow glowState() const;
    // Whether a piece starting at `start` has set off, and how far it has come.
    bool arrived(double start) const;
    double progress(double start, const std::function<double(double)> &motion) const;

    double m_time = 0;
    bool m_running = false;
    bool m_started = false;
    bool m_atRest = false;   // motion off: everything in place, nothing moves
    bool m_replay = false;   // an earlier entrance already brought the pieces in
    Glow m_from{0, 0.6, 0};  // the glow the flash starts from
};
