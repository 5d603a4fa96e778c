#pragma once

#include <QImage>

// Removes the near-black background around a mascot picture, so the figure stands on
// whatever is drawn behind it.
namespace MascotCutout {

// Near-black areas reaching the top, left or right border through a region at least
// five pixels thick become transparent, leaving a rim of one opaque pixel and one at 45 %;
// dark areas inside the figure stay. Same size as the input; where it cannot work it
// returns the input unchanged.
QImage cutout(const QImage &picture);

} // namespace MascotCutout
