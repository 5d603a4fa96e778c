/*
 * Checks the numbers behind three chart widgets without showing a widget: where curve samples land
 * in a frame, how much of a ring is drawn, and when a new sample scrolls the area chart. The
 * expected values are worked out by hand from one shared frame and from tables of cases.
 */
#include "AreaChart.h"
#include "CurveShape.h"
#include "RingGauge.h"

#include <gtest/gtest.h>

namespace {

// Spans x 10 to 600 and y 20 to 120. With 60 slots there are 59 gaps, so neighbouring samples lie
// exactly 10 apart.
const QRectF kFrame(10, 20, 590, 100);

// Gives 0 to n - 1. The values all differ, so a lost or reordered sample shows up in a comparison.
QList<qreal> ramp(int n)
{
    QList<qreal> v;
    for (int i = 0; i < n; ++i)
        v.append(i);
    return v;
}

} // namespace

TEST(CurveShape, NewestSampleOnTheRightEdge)
{
    // Ten samples in 60 slots leave the left part free: the last lies at x 600, the one before at
    // 590 and the first at 510.
    const CurveShape ten{QList<qreal>(10, 50), 100, 60, 0, false};
    const QList<QPointF> p = ten.points(kFrame);
    ASSERT_EQ(p.size(), 10);
    EXPECT_DOUBLE_EQ(p.last().x(), kFrame.right());
    EXPECT_DOUBLE_EQ(p.last().x() - p[8].x(), 590.0 / 59);
    EXPECT_DOUBLE_EQ(p.first().x(), kFrame.right() - 9 * 590.0 / 59);

    // As many samples as slots fill the frame from edge to edge, here with 69 gaps.
    const CurveShape seventy{ramp(70), 100, 70, 0, false};
    const QList<QPointF> q = seventy.points(kFrame);
    EXPECT_DOUBLE_EQ(q.first().x(), kFrame.left());
    EXPECT_DOUBLE_EQ(q.last().x(), kFrame.right());

    // A shift of one slot puts the newest sample at x 610, just outside the frame.
    const CurveShape slid{QList<qreal>(10, 50), 100, 60, 1, false};
    EXPECT_DOUBLE_EQ(slid.points(kFrame).last().x(), kFrame.right() + 590.0 / 59);
}

TEST(CurveShape, HeightsAreClampedTwoPointsInside)
{
    // Heights run from y 118 for zero up to y 22 for the maximum, so 50 of 100 gives 118 - 48 =
    // 70. A maximum of 0 counts as 1, which puts 0.5 at the same height.
    const struct {
        qreal value;
        qreal maximum;
        qreal y;
    } cases[] = {
        {0, 100, 118}, {-5, 100, 118}, {100, 100, 22}, {250, 100, 22}, {50, 100, 70}, {0.5, 0, 70}, {1, 0, 22},
    };
    for (const auto &c : cases) {
        const CurveShape s{{c.value, c.value}, c.maximum, 60, 0, false};
        EXPECT_DOUBLE_EQ(s.points(kFrame).last().y(), c.y) << c.value << " of " << c.maximum;
    }
}

TEST(CurveShape, PathsOfTooLittleAreEmpty)
{
    // One sample, no samples and a frame without width each give an empty path.
    EXPECT_TRUE(CurveShape({{5}, 100, 60, 0, true}).path(kFrame).isEmpty());
    EXPECT_TRUE(CurveShape({{}, 100, 60, 0, true}).path(kFrame).isEmpty());
    EXPECT_TRUE(CurveShape({{1, 2, 3}, 100, 60, 0, true}).path(QRectF(0, 0, 0, 50)).isEmpty());
}

TEST(CurveShape, ClosedPathRunsDownToTheBottom)
{
    const CurveShape s{{10, 90, 40}, 100, 3, 0, true};
    const QPainterPath path = s.path(kFrame);
    const QList<QPointF> p = s.points(kFrame);
    ASSERT_GE(path.elementCount(), 2);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(p[0].x(), kFrame.bottom()));
    EXPECT_EQ(QPointF(path.elementAt(1)), p[0]);
    // The curve passes through every sample: each cubic ends on one.
    EXPECT_TRUE(path.contains(QPointF(p[1].x(), p[1].y() + 5)));
    // The open path starts on the first sample itself, not on the bottom edge below it.
    const QPainterPath open = CurveShape{{10, 90, 40}, 100, 3, 0, false}.path(kFrame);
    EXPECT_EQ(QPointF(open.elementAt(0)), p[0]);
    EXPECT_EQ(QPointF(open.elementAt(open.elementCount() - 1)), p[2]);
}

TEST(RingGauge, FractionIsCappedAndTinyArcsVanish)
{
    // Full rings stop at 0.9999 and negative values at 0. The arc is left out at 0.0008 and drawn
    // at 0.002, so the limit lies between those two.
    const struct {
        qreal percent;
        qreal fraction;
        bool arc;
    } cases[] = {
        {100, 0.9999, true}, {150, 0.9999, true}, {50, 0.5, true}, {0.05, 0.0005, false},
        {0.08, 0.0008, false}, {0.2, 0.002, true}, {-5, 0, false},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(RingGauge::fraction(c.percent), c.fraction, 1e-12) << c.percent;
        EXPECT_EQ(RingGauge::drawsArc(RingGauge::fraction(c.percent)), c.arc) << c.percent;
    }
}

TEST(AreaChart, NewSampleScrollsOnlyForOneMoreOrOneShifted)
{
    const QList<qreal> sixty = ramp(60);
    // Holds 1 to 59 and then 99: still 60 values, with one gone at the front and one new at the
    // end.
    QList<qreal> shifted = sixty.mid(1);
    shifted.append(99);
    const struct {
        const char *name;
        QList<qreal> before;
        QList<qreal> after;
        bool motion;
        bool scroll;
        QList<qreal> series;
    } cases[] = {
        {"full window drops the oldest", sixty, shifted, true, true, sixty + QList<qreal>{99}},
        {"grows by one", {1, 2, 3}, {1, 2, 3, 4}, true, true, {1, 2, 3, 4}},
        {"grows by two", {1, 2}, {1, 2, 3, 4}, true, false, {1, 2, 3, 4}},
        {"shrinks", {1, 2, 3}, {1, 2}, true, false, {1, 2}},
        {"from empty", {}, {1, 2}, true, false, {1, 2}},
        {"to one value", {1}, {2}, true, false, {2}},
        {"motion off", {1, 2, 3}, {1, 2, 3, 4}, false, false, {1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // When a full window scrolls, the series keeps the dropped value as well, so 61 values go
        // with 60 slots.
        const AreaChart::Step s = AreaChart::step(c.before, c.after, 60, c.motion);
        EXPECT_EQ(s.scroll, c.scroll);
        EXPECT_EQ(s.series, c.series);
        EXPECT_EQ(s.slotCount, 60);
    }
    // More samples than the window asks for widen it to the number of samples.
    EXPECT_EQ(AreaChart::step({}, ramp(70), 60, true).slotCount, 70);
}
