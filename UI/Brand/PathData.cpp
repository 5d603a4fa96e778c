/*
 * Cuts an outline text at spaces and reads each piece as at most one point, collecting the points
 * into polygons.
 */
#include "Brand/PathData.h"

#include <QRegularExpression>
#include <QString>

namespace {

// An optional sign, digits with an optional fraction, an optional exponent.
bool isDecimal(const QString &piece)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    return pattern.match(piece).hasMatch();
}

void readPoint(QStringView token, Subpath &current)
{
    QString text = token.toString();
    // Z is only stripped and ends nothing: "10,20Z" still gives (10, 20), and a lone "Z" gives no
    // point.
    text.remove(QLatin1Char('Z'));
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.size() != 2 || !isDecimal(pieces[0]) || !isDecimal(pieces[1]))
        return;
    current.append(QPointF(pieces[0].toDouble(), pieces[1].toDouble()));
}

} // namespace

namespace PathData {

Subpaths subpaths(QStringView text)
{
    Subpaths result;
    Subpath current;
    for (QStringView token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == u"F0" || token == u"F1")
            continue;
        // Only M starts a new polygon. In "M 10,20" the bare M adds no point and the next token
        // supplies it.
        if (token.startsWith(QLatin1Char('M'))) {
            if (!current.isEmpty())
                result.append(current);
            current.clear();
            readPoint(token.mid(1), current);
        } else if (token.startsWith(QLatin1Char('L'))) {
            readPoint(token.mid(1), current);
        } else {
            readPoint(token, current);
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

} // namespace PathData
