#pragma once

#include <QList>
#include <QPainterPath>
#include <QString>

// The design of the wordmark's letters: geometric shapes combined into the six
// glyphs of "Zorvek" in the 740 x 164 outline space, slanted like the mark's bars.
namespace WordmarkArt {

// The glyphs, left to right, as filled areas (holes as separate subpaths).
QList<QPainterPath> glyphs();

// A glyph written as an outline text: "F0", then one "M x,y L x,y ... Z" group per polygon.
QString outlineText(const QPainterPath &glyph);

} // namespace WordmarkArt
