#pragma once

#include "Brand/Art/MascotArt.h"

#include <QPainter>

// The pieces of the mascot drawing shared by its files.
namespace MascotDrawing {

using MascotArt::Colours;

enum class Hand { Round, ThumbUp, Peace, Wrench };

// A hand at the end of an arm.
void drawHand(QPainter &p, const Colours &c, QPointF at, Hand hand);

// What a mood shows around the figure: behind it, and over it.
void drawPropsBehind(QPainter &p, const Colours &c, const QString &mood);
void drawPropsInFront(QPainter &p, const Colours &c, const QString &mood);

// A pen with round ends.
QPen roundPen(const QColor &colour, double width);

} // namespace MascotDrawing
