#pragma once

#include <QList>
#include <QPointF>
#include <QStringView>

// One closed polygon of an outline, and the polygons of one outline text.
using Subpath = QList<QPointF>;
using Subpaths = QList<Subpath>;

// Reader of the brand's outline texts: absolute polygons written as space-separated
// tokens ("M x,y", "L x,y", bare "x,y" points, "F0"/"F1" fill markers, "Z" anywhere).
namespace PathData {

// The subpaths of an outline text, in text order. Never fails: a token that is not
// a readable point contributes nothing, and no subpath is ever empty.
Subpaths subpaths(QStringView text);

} // namespace PathData
