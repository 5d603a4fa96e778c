/*
 * Computes every animated value of the logo from the elapsed time and a few flags, so nothing is
 * stepped from frame to frame and any moment can be shown directly. The start, stop and hold calls
 * set the flags, the time setter moves the clock, and the getters work out their values anew on
 * each read. One shared signal announces a change to all of the time-based values.
 */
#include "Brand/LogoTimeline.h"

#include "Theme/Motion.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

constexpr int Letters = 6;

constexpr double FlashLength = 0.8;   // ease-out to the flash
constexpr double SettleStart = 0.8;   // ease-in-out back to rest
constexpr double SettleLength = 0.9;
constexpr double BreathStart = 1.7;   // then the glow swings 1 -> 0.6 -> 1, 2.6 s each way
constexpr double BreathLength = 2.6;
constexpr double FirstSweep = 0.75;
constexpr double FirstSweepLength = 0.8;
constexpr double SweepWait = 1.8;     // each later pass: wait, sweep, wait; 5.2 s in all
constexpr double SweepLength = 1.2;
constexpr double SweepPeriod = 5.2;
constexpr double LetterLength = 0.6;
constexpr double SpringResponse = 0.62;
constexpr double SpringDamping = 0.66;
// Both ends are out of sight: LogoSheen's slanted band extends about 156 units to each side of its
// centre, so it ends at -144 for the first and begins at 744 for the second, outside the mark's 0
// to 552.
constexpr double SheenAway = -300;
constexpr double SheenPast = 900;

double easeInOut(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    // The clamp holds the curve at its ends for times outside the phase.
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

double lerp(double from, double to, double f)
{
    return from + (to - from) * f;
}

double sweep(double since, double length)
{
    return lerp(SheenAway, SheenPast, easeInOut(since / length));
}

} // namespace

LogoTimeline::LogoTimeline(QObject *parent)
    : QObject(parent)
{
}

void LogoTimeline::setTime(double seconds)
{
    if (seconds == m_time)
        return;
    m_time = seconds;
    emit changed();
}

void LogoTimeline::start(bool motion)
{
    // Pieces brought in once stay in: a later entrance replays only the glow, from
    // where it stands.
    if (m_started)
        m_from = glowState();
    // Has to come before `m_started` is set, or the first entrance would count as a replay.
    m_replay = m_started;
    m_started = true;
    m_atRest = !motion;
    m_time = 0;
    if (m_running != motion) {
        m_running = motion;
        emit runningChanged();
    }
    emit changed();
}

void LogoTimeline::stop()
{
    if (!m_running)
        return;
    m_running = false;
    emit runningChanged();
}

bool LogoTimeline::arrived(double start) const
{
    // At rest and in a replay every piece counts as arrived, whatever the time.
    return m_atRest || m_replay || (m_started && m_time >= start);
}

double LogoTimeline::progress(double start, const std::function<double(double)> &motion) const
{
    if (!arrived(start))
        return 0;
    return m_atRest || m_replay ? 1 : motion(m_time - start);
}

void LogoTimeline::holdAt(double seconds)
{
    stop();
    m_started = true;
    m_replay = false;
    m_atRest = false;
    // Puts back the first entrance's starting glow, which an earlier start() may have replaced.
    m_from = {0, 0.6, 0};
    m_time = seconds;
    emit changed();
}

QList<bool> LogoTimeline::barIn() const
{
    return {arrived(barStart(0)), arrived(barStart(1)), arrived(barStart(2))};
}

QList<bool> LogoTimeline::letterIn() const
{
    QList<bool> in;
    for (int i = 0; i < Letters; ++i)
        in.append(arrived(letterStart(i)));
    return in;
}

QList<double> LogoTimeline::bars() const
{
    const auto spring = [](double t) { return Motion::springAt(t, SpringResponse, SpringDamping); };
    return {progress(barStart(0), spring), progress(barStart(1), spring), progress(barStart(2), spring)};
}

QList<double> LogoTimeline::letters() const
{
    // Only the upper end needs a limit, because progress() calls this once the letter has started.
    // Letter 5 starts at 0.9 s, so at 1.2 s it is at 0.3 / 0.6 = 0.5 of the curve.
    const auto rise = [](double t) { return Motion::rise().valueForProgress(std::min(t / LetterLength, 1.0)); };
    QList<double> in;
    for (int i = 0; i < Letters; ++i)
        in.append(progress(letterStart(i), rise));
    return in;
}

LogoTimeline::Glow LogoTimeline::glowState() const
{
    const Glow flash{1.9, 1.5, 0.9}, rest{1, 1, 0.55};
    if (m_atRest)
        return rest;
    const auto between = [](const Glow &a, const Glow &b, double f) {
        return Glow{lerp(a.glow, b.glow, f), lerp(a.spread, b.spread, f), lerp(a.halo, b.halo, f)};
    };
    // Each phase ends on the values the next one begins with, flash at 0.8 s and rest at 1.7 s, so
    // the glow never jumps between them.
    if (m_time < SettleStart)
        return between(m_from, flash, Motion::easeOut().valueForProgress(std::clamp(m_time / FlashLength, 0.0, 1.0)));
    if (m_time < BreathStart)
        return between(flash, rest, easeInOut((m_time - SettleStart) / SettleLength));
    // Breathing: there and back again, for as long as the view lives.
    const double swings = (m_time - BreathStart) / BreathLength;
    const double within = swings - std::floor(swings);
    // Even swings run forward and odd ones backward. At 4.95 s, swings is 3.25 / 2.6 = 1.25, so
    // the phase is 1 - 0.25 = 0.75 and the glow is on its way back up to 1.
    const double phase = int(std::floor(swings)) % 2 == 0 ? within : 1 - within;
    return {lerp(1, 0.6, easeInOut(phase)), rest.spread, rest.halo};
}

double LogoTimeline::glow() const
{
    return glowState().glow;
}

double LogoTimeline::spread() const
{
    return glowState().spread;
}

double LogoTimeline::halo() const
{
    return glowState().halo;
}

double LogoTimeline::sheen() const
{
    if (m_atRest || !m_started || m_time < FirstSweep)
        return SheenAway;
    if (m_time < FirstSweep + FirstSweepLength)
        return sweep(m_time - FirstSweep, FirstSweepLength);
    if (m_time < BreathStart)
        return SheenPast;
    // Passes count from the start of the breathing, and 5.2 s is one full breath, so the two stay
    // in step. The first of these sweeps runs from 3.5 s to 4.7 s; the jump back from 900 to -300
    // between passes happens out of sight.
    const double inPass = std::fmod(m_time - BreathStart, SweepPeriod);
    if (inPass < SweepWait)
        return SheenAway;
    return inPass < SweepWait + SweepLength ? sweep(inPass - SweepWait, SweepLength) : SheenPast;
}
