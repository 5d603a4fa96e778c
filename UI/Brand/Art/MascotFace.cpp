/*
 * Paints the mascot's antenna and its face screen. drawScreen fills the glass, then has
 * drawFeatures paint the mood's eyes and mouth on a separate transparent layer, which goes onto
 * the glass twice: blurred and added as a glow, then sharp on top. The shades of "cool" and the
 * reflection come after that, so they lie over the glow. Positions are fixed numbers in the
 * drawing's own coordinates, and the painter's transform turns them into pixels. The mood is a
 * plain string, and one that drawFeatures does not know gets the neutral face.
 */
#include "Brand/Art/MascotFace.h"

#include <QImage>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace {

using namespace MascotDrawing;

// The eyes mirror each other about x = 256, 50 units to either side, and the mouth is centred on
// that line. The features, the shades and the brows are placed relative to these points, while the
// cheeks in blush() have fixed positions of their own.
const QPointF LeftEye(206, 190), RightEye(306, 190), Mouth(256, 244);

// Three box blurs in a row come close to a Gaussian.
QImage blurred(const QImage &source, int radius)
{
    // With premultiplied colours the four channels can be averaged independently; otherwise the
    // colour stored in transparent pixels would bleed into the edges.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    auto *pixels = reinterpret_cast<QRgb *>(image.bits());
    // Rows may be padded, so the step from one row to the next comes from bytesPerLine, counted in
    // pixels rather than bytes.
    const int stride = int(image.bytesPerLine() / sizeof(QRgb));
    // Running totals, four channels per entry: entry i holds the sum of the first i pixels of a
    // line. Entry 0 is never written and stays zero. The size fits the longer side, so rows and
    // columns share the buffer.
    std::vector<int> sums(4 * size_t(std::max(w, h) + 1));
    // One pass along `lines` lines of `length` pixels, `step` apart within a line.
    const auto pass = [&](int lines, int length, int lineStep, int step) {
        // The divisor stays the full span even where the window is cut off at the border, so
        // pixels outside count as transparent. With radius 2 the first pixel sums 3 pixels but
        // divides by 5.
        const int span = 2 * radius + 1;
        for (int line = 0; line < lines; ++line) {
            QRgb *first = pixels + line * lineStep;
            // The totals of the whole line are taken before a pixel is overwritten, which is what
            // lets the blur work in place.
            for (int i = 0; i < length; ++i) {
                const QRgb v = first[i * step];
                const int channels[4] = {qAlpha(v), qRed(v), qGreen(v), qBlue(v)};
                for (int k = 0; k < 4; ++k)
                    sums[4 * (i + 1) + k] = sums[4 * i + k] + channels[k];
            }
            for (int i = 0; i < length; ++i) {
                // The window is [from, to), so its sum is the difference of two totals and costs
                // the same for a large radius as for a small one.
                const int from = std::max(0, i - radius), to = std::min(length, i + radius + 1);
                int out[4];
                for (int k = 0; k < 4; ++k)
                    out[k] = (sums[4 * to + k] - sums[4 * from + k]) / span;
                first[i * step] = qRgba(out[1], out[2], out[3], out[0]);
            }
        }
    };
    // Rows first, then columns: for the second pass a "line" is a column, so neighbouring lines
    // are 1 pixel apart and pixels within a line are a stride apart.
    for (int round = 0; round < 3; ++round) {
        pass(h, w, stride, 1);
        pass(w, h, 1, stride);
    }
    return image;
}

// A capsule centred on `at`: the corner radius is half the width, so a 40 x 56 eye has round ends
// and straight sides 16 long. The white highlight sits up and to the left in both eyes, as if lit
// from one side.
void ovalEye(QPainter &p, const Colours &c, QPointF at, double w, double h)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.accentLight);
    p.drawRoundedRect(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), w / 2, w / 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(at.x() - w * 0.18, at.y() - h * 0.22), w * 0.17, w * 0.17);
}

// A closed, smiling eye: an arch.
void archEye(QPainter &p, const Colours &c, QPointF at, double width, double rise)
{
    // A quadratic curve gets halfway to its control point, so the arch peaks at -rise / 2 while
    // its ends lie at +rise / 2. With a rise of 22 it runs from 11 below `at` to 11 above it.
    QPainterPath arch(at + QPointF(-width / 2, rise / 2));
    arch.quadTo(at + QPointF(0, -rise * 1.5), at + QPointF(width / 2, rise / 2));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(c.accentLight, 13));
    p.drawPath(arch);
}

// An eye whose upper part is hidden under a straight lid from `lidOuter` to `lidInner`.
void liddedEye(QPainter &p, const Colours &c, QPointF at, double w, double h, double lidLeft,
               double lidRight)
{
    // The lid heights are offsets from the eye's centre, taken at a distance of w to either side,
    // twice as far out as the eye's edge. With w = 40 and lids -16 and -2, the lid crosses the
    // eye's own edges at -12.5 and -5.5.
    QPainterPath below;
    below.moveTo(at.x() - w, at.y() + lidLeft);
    below.lineTo(at.x() + w, at.y() + lidRight);
    below.lineTo(at.x() + w, at.y() + h);
    below.lineTo(at.x() - w, at.y() + h);
    below.closeSubpath();
    p.save();
    // Intersecting keeps a clip that the caller may have set, and the save and restore around it
    // stop the lid from cutting what is drawn next.
    p.setClipPath(below, Qt::IntersectClip);
    ovalEye(p, c, at, w, h);
    p.restore();
}

void ringEye(QPainter &p, const Colours &c, QPointF at, double r)
{
    p.setPen(QPen(c.accentLight, 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accentLight);
    p.drawEllipse(at, r * 0.36, r * 0.36);
}

void smile(QPainter &p, const Colours &c, QPointF at, double width, double depth)
{
    QPainterPath curve(at + QPointF(-width / 2, 0));
    // The control point lies at twice the depth because the curve only gets halfway there, so the
    // lowest point is exactly `depth` below the corners.
    curve.quadTo(at + QPointF(0, depth * 2), at + QPointF(width / 2, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(c.accentLight, 11));
    p.drawPath(curve);
}

// An open, laughing mouth with a tongue.
void grin(QPainter &p, const Colours &c, QPointF at, double width, double depth)
{
    QPainterPath mouth(at + QPointF(-width / 2, 0));
    mouth.lineTo(at + QPointF(width / 2, 0));
    mouth.cubicTo(at + QPointF(width / 2, depth * 1.1), at + QPointF(-width / 2, depth * 1.1),
                  at + QPointF(-width / 2, 0));
    p.setPen(QPen(c.accentLight, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.accentLight);
    p.drawPath(mouth);
    p.save();
    // The tongue's ellipse reaches from 0.53 to 1.37 times the depth, while the lip's curve
    // bottoms out at about 0.83, so the clip trims it to the mouth.
    p.setClipPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(c.blush);
    p.drawEllipse(at + QPointF(0, depth * 0.95), width * 0.26, depth * 0.42);
    p.restore();
}

void blush(QPainter &p, const Colours &c)
{
    QColor pink = c.blush;
    pink.setAlphaF(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(pink);
    p.drawEllipse(QPointF(172, 236), 20, 11);
    p.drawEllipse(QPointF(340, 236), 20, 11);
}

// Paints eyes and mouth in drawing coordinates with whatever transform the painter has. "cool"
// gets a mouth but no eyes here, since drawShades covers that place later.
void drawFeatures(QPainter &p, const Colours &c, const QString &mood)
{
    if (mood == u"happy") {
        archEye(p, c, LeftEye, 52, 22);
        archEye(p, c, RightEye, 52, 22);
        grin(p, c, Mouth + QPointF(0, -8), 84, 42);
        blush(p, c);
    } else if (mood == u"thinking") {
        // Looking up and aside, the mouth pulled to one corner.
        ovalEye(p, c, LeftEye + QPointF(18, -12), 34, 48);
        ovalEye(p, c, RightEye + QPointF(18, -12), 34, 48);
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(c.accentLight, 9));
        p.drawLine(LeftEye + QPointF(-4, -52), LeftEye + QPointF(36, -62));
        QPainterPath wave(Mouth + QPointF(-6, 8));
        wave.cubicTo(Mouth + QPointF(8, -4), Mouth + QPointF(18, 12), Mouth + QPointF(34, 2));
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(c.accentLight, 10));
        p.drawPath(wave);
    } else if (mood == u"working") {
        // Focused eyes under slanted lids, and a progress bar for a mouth.
        liddedEye(p, c, LeftEye, 40, 52, -16, -2);
        // The two lid heights swap sides for this eye, so both lids slope down towards the middle
        // of the face.
        liddedEye(p, c, RightEye, 40, 52, -2, -16);
        const QRectF bar(Mouth.x() - 40, Mouth.y() - 4, 80, 22);
        p.setPen(QPen(c.accentLight, 5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bar, 11, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(c.accentLight);
        // The filled part is 44 of the 68 units left inside the 6-unit margins, so the bar looks
        // about two thirds done.
        p.drawRoundedRect(QRectF(bar.left() + 6, bar.top() + 6, 44, bar.height() - 12), 5, 5);
    } else if (mood == u"goodjob") {
        archEye(p, c, LeftEye, 50, 20);
        archEye(p, c, RightEye, 50, 20);
        grin(p, c, Mouth + QPointF(0, -10), 104, 46);
        blush(p, c);
    } else if (mood == u"wink") {
        ovalEye(p, c, LeftEye, 40, 56);
        QPainterPath shut(RightEye + QPointF(-24, 4));
        shut.lineTo(RightEye + QPointF(14, -6));
        // Going back to the corner starts a second stroke there, giving a "<" whose point faces
        // the middle of the face.
        shut.moveTo(RightEye + QPointF(-24, 4));
        shut.lineTo(RightEye + QPointF(14, 16));
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(c.accentLight, 12));
        p.drawPath(shut);
        smile(p, c, Mouth + QPointF(0, -2), 64, 12);
        // The tip of the tongue.
        p.setPen(Qt::NoPen);
        p.setBrush(c.blush);
        p.drawEllipse(Mouth + QPointF(14, 14), 11, 12);
    } else if (mood == u"cool") {
        // A lop-sided smirk; the shades come over the eyes.
        QPainterPath smirk(Mouth + QPointF(-28, 8));
        smirk.quadTo(Mouth + QPointF(8, 20), Mouth + QPointF(34, -4));
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(c.accentLight, 11));
        p.drawPath(smirk);
    } else if (mood == u"surprised") {
        ringEye(p, c, LeftEye, 27);
        ringEye(p, c, RightEye, 27);
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(c.accentLight, 9));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right: from 30 to
        // 150 degrees is the top of the ellipse, a raised brow.
        p.drawArc(QRectF(LeftEye.x() - 26, LeftEye.y() - 62, 52, 40), 30 * 16, 120 * 16);
        p.drawArc(QRectF(RightEye.x() - 26, RightEye.y() - 62, 52, 40), 30 * 16, 120 * 16);
        p.setPen(QPen(c.accentLight, 10));
        p.drawEllipse(Mouth + QPointF(0, 10), 15, 19);
    } else {
        ovalEye(p, c, LeftEye, 40, 58);
        ovalEye(p, c, RightEye, 40, 58);
        smile(p, c, Mouth, 60, 12);
    }
}

// The tilt sets the inner top corner of a lens 8 units above the outer one: -28 against -20 for
// both eyes.
void drawShades(QPainter &p, const Colours &c)
{
    const auto lens = [](QPointF at, bool left) {
        QPainterPath path;
        const double tilt = left ? 4 : -4;
        path.moveTo(at + QPointF(-46, -24 + tilt));
        path.lineTo(at + QPointF(46, -24 - tilt));
        path.cubicTo(at + QPointF(46, 20), at + QPointF(24, 30), at + QPointF(0, 30));
        path.cubicTo(at + QPointF(-30, 30), at + QPointF(-46, 16), at + QPointF(-46, -24 + tilt));
        return path;
    };
    const QPainterPath left = lens(LeftEye + QPointF(-4, 2), true);
    const QPainterPath right = lens(RightEye + QPointF(4, 2), false);
    // One gradient in drawing coordinates serves both lenses, so they shade alike. It ends at 222,
    // the lenses' lowest point.
    QLinearGradient glass(0, 166, 0, 222);
    glass.setColorAt(0, QColor(70, 78, 84));
    glass.setColorAt(0.55, QColor(24, 26, 28));
    glass.setColorAt(1, c.accentDeep.darker(200));
    p.setPen(QPen(c.accent, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(glass);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(roundPen(c.accent, 8));
    // The bridge runs from x = 248 to 264, the facing edges of the two lenses.
    p.drawLine(LeftEye + QPointF(42, -16), RightEye + QPointF(-42, -16));
    // Glints across each lens.
    p.setPen(roundPen(QColor(255, 255, 255, 210), 6));
    for (const QPointF &eye : {LeftEye, RightEye}) {
        p.drawLine(eye + QPointF(-26, 12), eye + QPointF(-6, -14));
        p.drawLine(eye + QPointF(-10, 16), eye + QPointF(2, 0));
    }
}

} // namespace

namespace MascotDrawing {

void drawAntenna(QPainter &p, const Colours &c, const QString &mood)
{
    const QPointF base(256, 90), tip(256, mood == u"surprised" ? 34 : 44);
    // The same line is stroked twice, 18 wide and then 9, which leaves a 4.5-unit outline on
    // either side.
    p.setPen(roundPen(c.outline, 18));
    p.drawLine(base, tip);
    p.setPen(roundPen(c.shellBottom, 9));
    p.drawLine(base, tip);
    const double r = mood == u"surprised" ? 20 : 17;
    QRadialGradient ball(tip + QPointF(-5, -6), r * 1.3);
    ball.setColorAt(0, c.accentLight);
    ball.setColorAt(1, c.accent);
    p.setPen(QPen(c.outline, 7));
    p.setBrush(ball);
    p.drawEllipse(tip, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(tip + QPointF(-6, -6), r * 0.28, r * 0.28);
}

void drawScreen(QPainter &p, const Colours &c, const QPainterPath &screen, const QString &mood)
{
    QLinearGradient glass(0, 116, 0, 280);
    glass.setColorAt(0, c.screen.lighter(150));
    glass.setColorAt(1, c.screen);
    p.setPen(QPen(c.outline, 7));
    p.setBrush(glass);
    p.drawPath(screen);

    // The glowing features are drawn on a layer of their own, whose blurred copy is
    // added to the glass behind them.
    QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the features go on.
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is read. It takes over the transform
        // of `p`, so the features land on the same pixels as they would on the device itself.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setTransform(p.transform());
        drawFeatures(lp, c, mood);
    }
    // The blur works in pixels, so its radius of 7 drawing units is scaled: at a scale of 2 it is
    // 14 pixels, and it never drops below 2. Reading m11 as the scale assumes a transform without
    // rotation.
    const double scale = p.transform().m11();
    p.save();
    // The clip has to be set before the transform is reset, because the path is in drawing
    // coordinates. After the reset the layer can be drawn pixel for pixel at 0, 0.
    p.setClipPath(screen);
    p.resetTransform();
    // Adding lets the glow brighten the glass without darkening it, and the layer's empty pixels
    // change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setOpacity(0.9);
    p.drawImage(0, 0, blurred(layer, std::max(2, int(std::lround(7 * scale)))));
    p.setOpacity(1);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, layer);
    p.restore();

    if (mood == u"cool")
        drawShades(p, c);

    // A faint reflection across the glass.
    p.save();
    // The glow's clip ended with the restore above, so the shades may reach past the screen; the
    // reflection needs a clip of its own.
    p.setClipPath(screen);
    QPainterPath sheen;
    sheen.moveTo(150, 120);
    sheen.lineTo(220, 120);
    sheen.lineTo(160, 250);
    sheen.lineTo(136, 250);
    sheen.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 16));
    p.drawPath(sheen);
    p.restore();
}

} // namespace MascotDrawing
