/*
 * Blurs interleaved float pixels by convolving the rows and then the columns with one shared
 * kernel, which gives a two-dimensional Gaussian for the cost of two one-dimensional passes. The
 * core works in place on 1 or 4 channels, with the channel count as a template argument so that
 * the inner loops have a fixed length. The picture version unpacks a premultiplied image into
 * floats, runs that core on it and packs the result again, scaling down before and up after when
 * the blur is wide.
 */
#include "Brand/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace {

// Returns 2 * reach + 1 weights, the centre one at index `reach`. `sigma` must be above zero,
// because the exponent divides by it.
std::vector<float> kernel(qreal sigma, int reach)
{
    std::vector<float> weights(size_t(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += weights[size_t(i + reach)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
    // Dividing by the sum makes the weights add up to 1, so a flat area keeps its value although
    // the tails are cut off at `reach`.
    for (float &weight : weights)
        weight /= sum;
    return weights;
}

// Along each row: `h` rows of `w` pixels.
template<int C>
void across(const std::vector<float> &in, std::vector<float> &out, int w, int h,
            const std::vector<float> &weights, int reach)
{
    for (int y = 0; y < h; ++y) {
        const float *src = in.data() + size_t(y) * w * C;
        float *dst = out.data() + size_t(y) * w * C;
        for (int x = 0; x < w; ++x) {
            float v[C] = {};
            // Clips the kernel to the row: at x = 0 with a reach of 3, i runs from 0 to 3. The
            // weights are not rescaled for the missing part, so content fades towards the edges as
            // if zeros lay beyond them.
            const int from = std::max(-reach, -x), to = std::min(reach, w - 1 - x);
            for (int i = from; i <= to; ++i) {
                const float weight = weights[size_t(i + reach)];
                const float *p = src + (x + i) * C;
                for (int c = 0; c < C; ++c)
                    v[c] += p[c] * weight;
            }
            for (int c = 0; c < C; ++c)
                dst[x * C + c] = v[c];
        }
    }
}

// Down each column, a whole row at a time.
template<int C>
void down(const std::vector<float> &in, std::vector<float> &out, int w, int h,
          const std::vector<float> &weights, int reach)
{
    const size_t row = size_t(w) * C;
    for (int y = 0; y < h; ++y) {
        float *dst = out.data() + y * row;
        // The sums build up in `dst`, and the output buffer still holds the unblurred pixels at
        // this point, so each row has to be cleared first.
        std::fill(dst, dst + row, 0.f);
        for (int i = std::max(-reach, -y); i <= std::min(reach, h - 1 - y); ++i) {
            const float weight = weights[size_t(i + reach)];
            const float *src = in.data() + (y + i) * row;
            for (size_t k = 0; k < row; k += C)
                for (int c = 0; c < C; ++c)
                    dst[k + c] += src[k + c] * weight;
        }
    }
}

template<int C>
void blurWith(std::vector<float> &pixels, int w, int h, qreal sigma)
{
    const int r = GaussianBlur::reach(sigma);
    const std::vector<float> weights = kernel(sigma, r);
    // A pass reads neighbours it would already have overwritten if it wrote to its own input, so
    // the row pass goes to a second buffer and the column pass comes back into `pixels`.
    std::vector<float> rows(pixels.size());
    across<C>(pixels, rows, w, h, weights, r);
    down<C>(rows, pixels, w, h, weights, r);
}

} // namespace

namespace GaussianBlur {

int reach(qreal sigma)
{
    return int(std::ceil(3 * sigma));
}

void blur(std::vector<float> &pixels, int channels, int w, int h, qreal sigma)
{
    // A buffer too small for the stated size is left as it is, and so is one with a channel count
    // other than 1 or 4.
    if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * h * channels)
        return;
    if (channels == 1)
        blurWith<1>(pixels, w, h, sigma);
    else if (channels == 4)
        blurWith<4>(pixels, w, h, sigma);
}

QImage blurred(const QImage &image, qreal sigma)
{
    if (image.isNull())
        return {};
    // From a deviation of four pixels on, blur a smaller copy with a narrower kernel.
    const int shrink = std::max(1, int(sigma / 2));
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (shrink > 1)
        source = source.scaled(std::max(1, source.width() / shrink), std::max(1, source.height() / shrink),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int w = source.width(), h = source.height();
    std::vector<float> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        float *p = pixels.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = float(qRed(line[x]));
            p[1] = float(qGreen(line[x]));
            p[2] = float(qBlue(line[x]));
            p[3] = float(qAlpha(line[x]));
        }
    }
    // The deviation shrinks by the real width ratio, which includes the rounding of the integer
    // division: sigma 10 gives shrink 5, so a 400 pixel wide image is blurred at 80 pixels with
    // sigma 2.
    blur(pixels, 4, w, h, sigma * w / image.width());

    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        const float *p = pixels.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, p += 4) {
            // Colour is clamped to the rounded alpha, not to 255, because a premultiplied channel
            // may not exceed its alpha.
            const int a = std::clamp(int(std::lround(p[3])), 0, 255);
            const auto channel = [a](float v) { return std::clamp(int(std::lround(v)), 0, a); };
            line[x] = qRgba(channel(p[0]), channel(p[1]), channel(p[2]), a);
        }
    }
    if (shrink > 1)
        result = result.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

} // namespace GaussianBlur
