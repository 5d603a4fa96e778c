/*
 * Paints the hands and the small extras that go with a mood, such as sparkles, a gear, thought
 * bubbles or motion strokes. The mood is compared as a string, and one without extras draws
 * nothing. The extras come in two calls so that the caller can paint the figure between them.
 * Positions are fixed points in the drawing's coordinates, and the helpers set their own pen and
 * brush instead of relying on what was drawn before.
 */
#include "Brand/Art/MascotProps.h"

#include <QLineF>
#include <QPainterPath>

#include <cmath>

namespace {

using namespace MascotDrawing;

// A four-pointed sparkle.
void sparkle(QPainter &p, const QColor &colour, QPointF at, double r)
{
    // The centre is the control point of all four curves, which pulls the sides inwards between
    // the tips. The path starts at the top and the last tip brings it back there.
    QPainterPath star(at + QPointF(0, -r));
    const QPointF tips[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    for (const QPointF &tip : tips)
        star.quadTo(at, at + tip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
}

void thoughtBubbles(QPainter &p, const Colours &c)
{
    p.setPen(QPen(c.outline, 6));
    p.setBrush(c.shellTop);
    p.drawEllipse(QPointF(404, 116), 10, 10);
    p.drawEllipse(QPointF(424, 88), 14, 14);
    const QPointF big(450, 44);
    p.drawEllipse(big, 33, 29);
    // A question mark inside the big bubble.
    QPainterPath mark(big + QPointF(-10, -8));
    mark.cubicTo(big + QPointF(-10, -24), big + QPointF(13, -24), big + QPointF(12, -9));
    mark.cubicTo(big + QPointF(11, 0), big + QPointF(0, 0), big + QPointF(0, 9));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(c.accentDeep, 7));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accentDeep);
    p.drawEllipse(big + QPointF(0, 19), 4.5, 4.5);
}

void gear(QPainter &p, const Colours &c, QPointF at, double r)
{
    QPainterPath wheel;
    const int teeth = 8;
    // Sixteen steps of 22.5 degrees alternate between the full radius and 0.78 of it, 30 and 23.4
    // for a gear of 30. The line to `from` draws the tooth's flank, the line to `to` its top or
    // the gap's floor.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = M_PI * i / teeth, a1 = M_PI * (i + 1) / teeth;
        const double radius = i % 2 ? r * 0.78 : r;
        const QPointF from = at + QPointF(std::cos(a0), std::sin(a0)) * radius;
        const QPointF to = at + QPointF(std::cos(a1), std::sin(a1)) * radius;
        if (i == 0)
            wheel.moveTo(from);
        else
            wheel.lineTo(from);
        wheel.lineTo(to);
    }
    wheel.closeSubpath();
    wheel.addEllipse(at, r * 0.34, r * 0.34);
    // Under the odd-even rule the ellipse inside the wheel becomes a hole, because points in it
    // lie within two outlines.
    wheel.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(c.outline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.accent);
    p.drawPath(wheel);
}

void sweatDrop(QPainter &p, QPointF at)
{
    QPainterPath drop(at + QPointF(0, -18));
    drop.cubicTo(at + QPointF(6, -6), at + QPointF(13, 2), at + QPointF(12, 8));
    drop.cubicTo(at + QPointF(11, 17), at + QPointF(-11, 17), at + QPointF(-12, 8));
    drop.cubicTo(at + QPointF(-13, 2), at + QPointF(-6, -6), at + QPointF(0, -18));
    p.setPen(QPen(QColor(40, 84, 120), 4));
    p.setBrush(QColor(140, 210, 255));
    p.drawPath(drop);
}

void exclamation(QPainter &p, const Colours &c, QPointF at, double angle)
{
    p.save();
    // Moving the origin to `at` before turning makes the mark lean about that point; a positive
    // angle leans its top to the right.
    p.translate(at);
    p.rotate(angle);
    p.setPen(QPen(c.outline, 5));
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(-9, -34, 18, 40), 9, 9);
    p.drawEllipse(QPointF(0, 20), 9, 9);
    p.restore();
}

// Short strokes that say "moving" or "sudden".
void dashes(QPainter &p, const Colours &c, const QList<QLineF> &lines)
{
    p.setPen(roundPen(c.accentLight, 8));
    for (const QLineF &line : lines)
        p.drawLine(line);
}

} // namespace

namespace MascotDrawing {

QPen roundPen(const QColor &colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// `at` is the middle of the fist. A raised thumb and the peace sign paint their own fist and
// return early; the round hand and the wrench share the circle at the end. The fist comes after
// fingers or handle so that it hides their lower ends.
void drawHand(QPainter &p, const Colours &c, QPointF at, Hand hand)
{
    p.setPen(QPen(c.outline, 7));
    p.setBrush(c.accent);
    if (hand == Hand::ThumbUp) {
        p.drawRoundedRect(QRectF(at.x() - 22, at.y() - 66, 24, 56), 12, 12);
        p.drawRoundedRect(QRectF(at.x() - 28, at.y() - 20, 56, 48), 18, 18);
        p.setPen(QPen(c.outline, 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 2; ++i)
            p.drawLine(QPointF(at.x() - 2 + 12 * i, at.y() - 8), QPointF(at.x() - 2 + 12 * i, at.y() + 10));
        return;
    }
    if (hand == Hand::Peace) {
        // Both fingers turn about the fist's centre, 16 degrees to either side, which spreads them
        // into a V.
        for (const double lean : {-16.0, 16.0}) {
            p.save();
            p.translate(at);
            p.rotate(lean);
            p.drawRoundedRect(QRectF(-10, -66, 20, 56), 10, 10);
            p.restore();
        }
        p.drawRoundedRect(QRectF(at.x() - 26, at.y() - 20, 52, 44), 18, 18);
        return;
    }
    if (hand == Hand::Wrench) {
        // Held upright: the handle rises out of the fist to an open jaw.
        const QPointF top = at + QPointF(10, -92);
        // A dark stroke 24 wide under a light one 14 wide leaves a rim of 5 on either side of the
        // handle.
        p.setPen(roundPen(QColor(70, 76, 82), 24));
        p.drawLine(at, top);
        p.setPen(roundPen(QColor(200, 208, 214), 14));
        p.drawLine(at, top);
        QPainterPath head;
        head.addEllipse(top, 27, 27);
        QPainterPath jaw;
        // The cut starts above the 27-unit circle and ends 2 units above its centre, so the jaw is
        // open at the top.
        jaw.addRect(QRectF(top.x() - 10, top.y() - 32, 20, 30));
        head = head.subtracted(jaw);
        p.setPen(QPen(QColor(70, 76, 82), 5));
        p.setBrush(QColor(200, 208, 214));
        p.drawPath(head);
        // The wrench changed pen and brush, so the hand's own are set again for the fist below.
        p.setPen(QPen(c.outline, 7));
        p.setBrush(c.accent);
    }
    p.drawEllipse(at, 21, 21);
}

void drawPropsBehind(QPainter &p, const Colours &c, const QString &mood)
{
    // These tests are independent, not a chain, because "goodjob" takes the shared sparkles and
    // one more of its own.
    if (mood == u"goodjob" || mood == u"happy") {
        sparkle(p, c.accentLight, {88, 92}, 26);
        sparkle(p, Qt::white, {132, 44}, 13);
        sparkle(p, c.accentLight, {430, 150}, 16);
    }
    if (mood == u"goodjob")
        sparkle(p, Qt::white, {460, 96}, 22);
    if (mood == u"working")
        gear(p, c, {92, 92}, 30);
    if (mood == u"cool")
        sparkle(p, Qt::white, {424, 90}, 18);
}

void drawPropsInFront(QPainter &p, const Colours &c, const QString &mood)
{
    if (mood == u"thinking") {
        thoughtBubbles(p, c);
    } else if (mood == u"working") {
        sweatDrop(p, {132, 132});
    } else if (mood == u"wink") {
        dashes(p, c, {{56, 214, 40, 188}, {58, 262, 34, 256}, {122, 198, 120, 170}});
    } else if (mood == u"surprised") {
        exclamation(p, c, {458, 62}, 14);
        dashes(p, c, {{160, 70, 140, 46}, {352, 70, 372, 46}, {116, 112, 90, 100}, {396, 112, 422, 100}});
    }
}

} // namespace MascotDrawing
