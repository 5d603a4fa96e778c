#include "Brand/Art/WordmarkArt.h"

#include <QPolygonF>
#include <QRegularExpression>
#include <QTransform>

#include <cmath>

namespace {

constexpr double Height = 164;  // cap height and ascender reach the top of the space
constexpr double XTop = 42;     // top of the lower-case letters
constexpr double Stem = 32;     // vertical stroke
constexpr double Bar = 28;      // horizontal stroke
constexpr double Slant = 0.2;   // horizontal lean per unit of height

QPainterPath polygon(const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// A rounded rectangle as a polygon, each corner an arc of a few straight segments.
QPainterPath roundedBox(const QRectF &r, double radius)
{
    constexpr int steps = 9;
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    const QPointF centres[4] = {{r.right() - radius, r.top() + radius},
                                {r.right() - radius, r.bottom() - radius},
                                {r.left() + radius, r.bottom() - radius},
                                {r.left() + radius, r.top() + radius}};
    QList<QPointF> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= steps; ++i) {
            const double a = M_PI / 2 * (corner - 1 + double(i) / steps);
            points.append(centres[corner] + QPointF(std::cos(a), std::sin(a)) * radius);
        }
    }
    return polygon(points);
}

// The lower-case bowl: a rounded box with a rounded counter.
QPainterPath bowl(double width)
{
    const QRectF outer(0, XTop, width, Height - XTop);
    const double radius = 46;
    return roundedBox(outer, radius)
        .subtracted(roundedBox(outer.adjusted(Stem, Bar, -Stem, -Bar), radius - Bar));
}

// A stroke between two heights with horizontal ends, centred on the two points.
QPainterPath slab(QPointF from, QPointF to, double halfWidth)
{
    return polygon({from - QPointF(halfWidth, 0), from + QPointF(halfWidth, 0),
                    to + QPointF(halfWidth, 0), to - QPointF(halfWidth, 0)});
}

QPainterPath letterZ()
{
    const double w = 110, d = 44;
    return polygon({{0, 0}, {w, 0}, {w, Bar}, {d, Height - Bar}, {w, Height - Bar}, {w, Height},
                    {0, Height}, {0, Height - Bar}, {w - d, Bar}, {0, Bar}});
}

QPainterPath letterO() { return bowl(116); }

QPainterPath letterR()
{
    const double arm = 80;
    const QPainterPath shoulder = bowl(112).intersected(polygon(
        {{0, XTop}, {arm, XTop}, {arm, XTop + 60}, {0, XTop + 60}}));
    // The stem starts below the shoulder's curve, so the top left stays round.
    const double below = XTop + 46;
    return shoulder.united(polygon(
        {{0, below}, {Stem, below}, {Stem, Height}, {0, Height}}));
}

QPainterPath letterV()
{
    const double w = 116, top = 38, foot = 36;
    // The inner corner sits where the inner edges, parallel to the outer ones, meet.
    const double lean = (w / 2 - foot / 2) / (Height - XTop);
    const double inner = XTop + (w / 2 - top) / lean;
    return polygon({{0, XTop}, {top, XTop}, {w / 2, inner}, {w - top, XTop}, {w, XTop},
                    {w / 2 + foot / 2, Height}, {w / 2 - foot / 2, Height}});
}

QPainterPath letterE()
{
    const double w = 116, middle = 97;
    QPainterPath e = bowl(w).united(polygon({{Stem - 1, middle - Bar / 2}, {w - Stem + 1, middle - Bar / 2},
                                             {w - Stem + 1, middle + Bar / 2}, {Stem - 1, middle + Bar / 2}}));
    // The opening on the lower right, ending the bottom stroke in a flat terminal.
    return e.subtracted(polygon({{w / 2, middle + Bar / 2}, {w + 1, middle + Bar / 2},
                                 {w + 1, Height - Bar}, {w / 2, Height - Bar}}));
}

QPainterPath letterK()
{
    const double w = 102;
    QPainterPath k = polygon({{0, 0}, {Stem, 0}, {Stem, Height}, {0, Height}});
    const QPointF armFoot(Stem / 2 - 6, 128), armTop(w - 21, XTop);
    k = k.united(slab(armFoot, armTop, 21));
    // The leg grows out of the arm: cut along the arm's upper edge so the join is clean.
    const QPointF edgeFrom = armFoot + QPointF(21, 0), edgeTo = armTop + QPointF(21, 0);
    const QPointF along = (edgeTo - edgeFrom) * 4;
    const QPainterPath underArm = polygon({edgeFrom - along, edgeTo + along,
                                           edgeTo + along + QPointF(400, 400), edgeFrom - along + QPointF(400, 400)});
    // The leg's inner edge leaves the stem where the arm's upper edge meets it, so the
    // crotch is one clean angle.
    const double meet = edgeFrom.y() - (Stem - edgeFrom.x()) * (edgeFrom.y() - edgeTo.y()) / (edgeTo.x() - edgeFrom.x());
    const QPointF legFoot(w - 22, Height), pivot(Stem + 22, meet);
    const QPointF legTop = legFoot - (legFoot - pivot) * ((Height - 84) / (Height - meet));
    k = k.united(slab(legTop, legFoot, 22).intersected(underArm));
    return k.intersected(polygon({{0, 0}, {w, 0}, {w, Height}, {0, Height}}));
}

} // namespace

namespace WordmarkArt {

QList<QPainterPath> glyphs()
{
    struct Placed { QPainterPath shape; double gapBefore; };
    const QList<Placed> letters = {{letterZ(), 0},  {letterO(), 14}, {letterR(), 16},
                                   {letterV(), 12},  {letterE(), 10}, {letterK(), 16}};
    QList<QPainterPath> result;
    double pen = 0;
    const QTransform lean(1, 0, -Slant, 1, Slant * Height, 0);
    for (const Placed &letter : letters) {
        pen += letter.gapBefore;
        const QPainterPath placed = letter.shape.translated(pen, 0);
        pen += letter.shape.boundingRect().width();
        result.append(lean.map(placed).simplified());
    }
    // Stretch the word to the full width of the space.
    double right = 0;
    for (const QPainterPath &g : result)
        right = std::max(right, g.boundingRect().right());
    const QTransform fit = QTransform::fromScale(740.0 / right, 1);
    for (QPainterPath &g : result)
        g = fit.map(g);
    return result;
}

QString outlineText(const QPainterPath &glyph)
{
    const auto number = [](double v) { return QString::number(std::round(v * 10) / 10, 'f', 1)
                                                  .remove(QRegularExpression(QStringLiteral("\\.0$"))); };
    QString text = QStringLiteral("F0");
    for (QPolygonF polygon : glyph.toSubpathPolygons()) {
        if (polygon.size() > 1 && polygon.first() == polygon.last())
            polygon.removeLast();
        for (int i = 0; i < polygon.size(); ++i) {
            text += QLatin1Char(' ');
            if (i == 0)
                text += QLatin1Char('M');
            else if (i == 1)
                text += QLatin1Char('L');
            text += number(polygon[i].x()) + QLatin1Char(',') + number(polygon[i].y());
        }
        text += QStringLiteral(" Z");
    }
    return text;
}

} // namespace WordmarkArt
