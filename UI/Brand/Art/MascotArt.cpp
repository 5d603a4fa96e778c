/*
 * Draws the mascot into a square image, for a mood and a set of colours. Everything is laid out in
 * a fixed space of 512 units, which render scales to the wanted size. The mood picks a pose for
 * arms, hands and head tilt, and is also passed on to the props, antenna and screen. Parts are
 * painted from back to front, each covering what came before, so the order of the calls in render
 * decides what hides what.
 */
#include "Brand/Art/MascotArt.h"

#include "Brand/Art/MascotFace.h"
#include "Brand/Art/MascotProps.h"
#include "Brand/LogoGeometry.h"
#include "Brand/VectorShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

using namespace MascotDrawing;

// How the figure stands for one mood.
struct Pose
{
    // Neither arm may be empty, since drawArm takes its first and last points.
    QList<QPointF> leftArm;   // shoulder to hand
    QList<QPointF> rightArm;
    Hand leftHand = Hand::Round;
    Hand rightHand = Hand::Round;
    bool rightArmInFront = false;  // drawn over the head (a hand at the chin, a raised tool)
    double headTilt = 0;            // degrees, clockwise
};

// The shoulders mirror each other about x 256: 186 + 326 = 512. Changing one alone makes mirrored
// arms miss the body.
const QPointF LeftShoulder(186, 332), RightShoulder(326, 332);

// Flips an arm across the middle of the 512-unit space: a hand at (138, 402) lands at (374, 402).
QList<QPointF> mirrored(const QList<QPointF> &arm)
{
    QList<QPointF> out;
    for (const QPointF &p : arm)
        out.append({512 - p.x(), p.y()});
    return out;
}

// Starts from both arms hanging and lets a mood change only what differs, so an unknown mood gives
// the relaxed figure.
Pose poseFor(const QString &mood)
{
    const QList<QPointF> relaxed = {LeftShoulder, {146, 366}, {138, 402}};
    Pose pose{relaxed, mirrored(relaxed)};
    if (mood == u"happy") {
        const QList<QPointF> up = {LeftShoulder, {128, 300}, {92, 236}};
        // Replaces the whole pose, which also puts hands, tilt and arm order back to their
        // defaults.
        pose = {up, mirrored(up)};
    } else if (mood == u"thinking") {
        // The hand ends at (318, 300), above the head's lower edge at 310, so the head would cover
        // it if the arm were drawn earlier.
        pose.rightArm = {RightShoulder, {372, 360}, {318, 300}};
        pose.rightArmInFront = true;
        pose.headTilt = -7;
    } else if (mood == u"working") {
        pose.rightArm = {RightShoulder, {392, 318}, {440, 262}};
        pose.rightHand = Hand::Wrench;
        pose.rightArmInFront = true;
    } else if (mood == u"goodjob") {
        pose.rightArm = {RightShoulder, {394, 316}, {438, 254}};
        pose.rightHand = Hand::ThumbUp;
        pose.rightArmInFront = true;
    } else if (mood == u"wink") {
        pose.leftArm = {LeftShoulder, {124, 314}, {96, 252}};
        pose.headTilt = 5;
    } else if (mood == u"cool") {
        // Leaning back, a relaxed peace sign.
        pose.rightArm = {RightShoulder, {396, 322}, {434, 270}};
        pose.rightHand = Hand::Peace;
        pose.rightArmInFront = true;
        pose.headTilt = -5;
    } else if (mood == u"surprised") {
        const QList<QPointF> out = {LeftShoulder, {126, 322}, {88, 292}};
        pose = {out, mirrored(out)};
    }
    return pose;
}

// The gradient lies in drawing coordinates, not relative to the shape, so top and bottom must be
// those of the part being filled.
QLinearGradient shell(const Colours &c, double top, double bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, c.shellTop);
    g.setColorAt(1, c.shellBottom);
    return g;
}

// Strokes the same path twice, wide in the outline colour and then narrower in the shell colour.
// The difference, 42 - 28 = 14, leaves a 7-unit outline on either side. The hand comes last and
// covers the arm's end.
void drawArm(QPainter &p, const Colours &c, const QList<QPointF> &arm, Hand hand)
{
    QPainterPath limb(arm.first());
    for (qsizetype i = 1; i < arm.size(); ++i)
        limb.lineTo(arm[i]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.outline, 42, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(limb);
    p.setPen(QPen(c.shellBottom, 28, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(limb);
    drawHand(p, c, arm.last(), hand);
}

void drawFeet(QPainter &p, const Colours &c)
{
    p.setPen(QPen(c.outline, 8));
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(184, 404, 64, 46), 22, 22);
    p.drawRoundedRect(QRectF(264, 404, 64, 46), 22, 22);
}

void drawBody(QPainter &p, const Colours &c)
{
    const QRectF body(170, 294, 172, 126);
    p.setPen(QPen(c.outline, 8));
    p.setBrush(shell(c, body.top(), body.bottom()));
    p.drawRoundedRect(body, 52, 52);

    // The chest plate carries the mark.
    const QRectF plate(214, 328, 84, 56);
    p.setPen(QPen(c.outline, 5));
    p.setBrush(c.screen);
    p.drawRoundedRect(plate, 16, 16);
    p.setPen(Qt::NoPen);
    // The insets leave a frame of 60 by 36 units inside the plate. All three bars are fitted with
    // the same space and frame, which keeps their places relative to each other.
    const QRectF markFrame = plate.adjusted(12, 10, -12, -10);
    p.setBrush(c.accent);
    p.drawPath(VectorShape::fitted(LogoGeometry::barLeft(), LogoGeometry::markSpace, markFrame));
    p.drawPath(VectorShape::fitted(LogoGeometry::barCenter(), LogoGeometry::markSpace, markFrame));
    p.setBrush(Qt::white);
    p.drawPath(VectorShape::fitted(LogoGeometry::barRight(), LogoGeometry::markSpace, markFrame));
}

void drawHead(QPainter &p, const Colours &c, const QString &mood)
{
    // Ear pods behind the shell.
    p.setPen(QPen(c.outline, 8));
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(82, 156, 42, 84), 16, 16);
    p.drawRoundedRect(QRectF(388, 156, 42, 84), 16, 16);

    // Drawn before the shell, so whatever reaches into the head's area is hidden by it.
    drawAntenna(p, c, mood);

    const QRectF head(106, 84, 300, 226);
    p.setPen(QPen(c.outline, 8));
    p.setBrush(shell(c, head.top(), head.bottom()));
    p.drawRoundedRect(head, 98, 98);

    // A soft shine along the shell's upper left.
    QPainterPath shine;
    shine.moveTo(150, 146);
    shine.quadTo(166, 104, 226, 98);
    // The brush still holds the shell gradient; without clearing it, the open curve would be
    // filled as well.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shine);

    QPainterPath screen;
    screen.addRoundedRect(QRectF(138, 116, 236, 164), 62, 62);
    drawScreen(p, c, screen, mood);
}

} // namespace

namespace MascotArt {

// The colours go in by position, so their order must follow the fields of Colours, here and in
// orange().
Colours green()
{
    return {QColor(7, 9, 6),        QColor(0x8E, 0xF0, 0x12), QColor(0xD4, 0xFF, 0x86),
            QColor(0x4C, 0x9A, 0x0C), QColor(38, 66, 18),     QColor(250, 252, 246),
            QColor(196, 208, 188),  QColor(16, 26, 13),       QColor(255, 128, 150)};
}

Colours orange()
{
    return {QColor(9, 7, 6),        QColor(0xFF, 0x7A, 0x00), QColor(0xFF, 0xC2, 0x7A),
            QColor(0x9A, 0x4C, 0x0C), QColor(72, 38, 16),     QColor(252, 250, 246),
            QColor(212, 198, 186),  QColor(28, 16, 12),       QColor(255, 120, 120)};
}

// The size is the side in pixels and must be positive, as a zero size gives a null image that
// cannot be painted on.
QImage render(const QString &mood, const Colours &c, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(c.background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on, all coordinates are in 512-unit space: at size 256 the scale is 0.5, and an
    // 8-unit outline becomes 4 pixels wide.
    p.scale(size / 512.0, size / 512.0);
    // Set after the scale, so the shift down is 16 units and grows with the size.
    p.translate(0, 16);

    const Pose pose = poseFor(mood);
    drawPropsBehind(p, c, mood);
    drawFeet(p, c);
    // Painted before the body, which covers the shoulder end of the limb.
    drawArm(p, c, pose.leftArm, pose.leftHand);
    if (!pose.rightArmInFront)
        drawArm(p, c, pose.rightArm, pose.rightHand);
    drawBody(p, c);

    p.save();
    // Turns the head about (256, 300), on the middle line near its lower edge, so that it tilts at
    // the neck instead of swinging away. The restore keeps the tilt off the front arm and props.
    p.translate(256, 300);
    p.rotate(pose.headTilt);
    p.translate(-256, -300);
    drawHead(p, c, mood);
    p.restore();

    // The counterpart of the earlier check: the right arm is drawn exactly once, either behind the
    // body or over the head.
    if (pose.rightArmInFront)
        drawArm(p, c, pose.rightArm, pose.rightHand);
    drawPropsInFront(p, c, mood);
    // Painting must finish before the image is handed out.
    p.end();
    return image;
}

} // namespace MascotArt
