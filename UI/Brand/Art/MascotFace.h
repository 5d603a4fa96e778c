#pragma once

#include "Brand/Art/MascotProps.h"

#include <QPainterPath>

namespace MascotDrawing {

// The antenna on top of the head, with its glowing tip.
void drawAntenna(QPainter &p, const Colours &c, const QString &mood);

// The face screen: dark glass with the mood's glowing eyes and mouth.
void drawScreen(QPainter &p, const Colours &c, const QPainterPath &screen, const QString &mood);

} // namespace MascotDrawing
