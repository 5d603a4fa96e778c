#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The mascot, drawn with vector shapes: a small round robot with a screen for a face,
// on the near-black background the run-time cut-out removes.
namespace MascotArt {

// The colours of one picture set.
struct Colours
{
    QColor background;   // near-black: every channel at most 22
    QColor accent;
    QColor accentLight;  // the glowing face
    QColor accentDeep;
    QColor outline;      // around every part, dark but never near-black
    QColor shellTop;
    QColor shellBottom;
    QColor screen;       // the face's dark glass
    QColor blush;
};

Colours green();
Colours orange();

// The picture of one mood, `size` pixels square.
QImage render(const QString &mood, const Colours &colours, int size = 512);

} // namespace MascotArt
