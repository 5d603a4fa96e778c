#pragma once

#include "Brand/PathData.h"

#include <QList>
#include <QSizeF>

// The brand's outlines: the three bars of the mark and the six letters of the wordmark,
// each parsed once on first use and kept for the life of the process.
namespace LogoGeometry {

// The coordinate spaces the outlines are written in.
inline constexpr QSizeF markSpace{552, 349};
inline constexpr QSizeF wordSpace{740, 164};

struct Glyph
{
    Subpaths subpaths;
    bool accent = false;  // drawn in the accent colour rather than white
};

const Subpaths &barLeft();
const Subpaths &barCenter();
const Subpaths &barRight();

// The letters of the name, left to right.
const QList<Glyph> &glyphs();

} // namespace LogoGeometry
