#pragma once

#include <QImage>

#include <vector>

// A Gaussian blur on the processor, in two passes, reaching three deviations.
namespace GaussianBlur {

// How many pixels a blur of `sigma` pixels reaches on each side.
int reach(qreal sigma);

// Blurs `w` × `h` pixels of `channels` interleaved values in place. Values beyond the
// edges count as zero.
void blur(std::vector<float> &pixels, int channels, int w, int h, qreal sigma);

// A premultiplied copy of `image` blurred in all its channels. Wide blurs are done at
// a reduced scale, which a blurred picture does not show.
QImage blurred(const QImage &image, qreal sigma);

} // namespace GaussianBlur
