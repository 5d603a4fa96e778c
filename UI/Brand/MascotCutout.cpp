#include "Brand/MascotCutout.h"

#include <QList>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int Unset = std::numeric_limits<int>::max();
constexpr int Reach = 2;  // half the 5 x 5 square of the erosion and the dilation

using Mask = std::vector<uint8_t>;

// A 5 x 5 square filter, split into a row pass and a column pass (exact, because the
// square's positions inside the picture are those inside along each axis).
// With `all`, a pixel is set when every neighbour is set (erosion), else when any is (dilation).
Mask squareFilter(const Mask &in, int w, int h, bool all)
{
    const auto pass = [&](const Mask &src, bool alongRows) {
        Mask out(src.size());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int pos = alongRows ? x : y;
                const int size = alongRows ? w : h;
                bool result = all;
                for (int d = std::max(0, pos - Reach); d <= std::min(size - 1, pos + Reach); ++d) {
                    const bool set = src[alongRows ? y * w + d : d * w + x];
                    if (set != all) {
                        result = set;
                        break;
                    }
                }
                out[y * w + x] = result;
            }
        }
        return out;
    };
    return pass(pass(in, true), false);
}

// Core pixels joined to a seed on the top row or the left and right columns.
Mask floodFromEdges(const Mask &core, int w, int h)
{
    Mask background(core.size(), 0);
    std::vector<int> stack;
    stack.reserve(size_t(2 * (w + h)));
    for (int x = 0; x < w; ++x)
        stack.push_back(x);
    for (int y = 0; y < h; ++y) {
        stack.push_back(y * w);
        stack.push_back(y * w + w - 1);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (background[i] || !core[i])
            continue;
        background[i] = 1;
        const int x = i % w, y = i / w;
        if (x > 0)
            stack.push_back(i - 1);
        if (x < w - 1)
            stack.push_back(i + 1);
        if (y > 0)
            stack.push_back(i - w);
        if (y < h - 1)
            stack.push_back(i + w);
    }
    return background;
}

// 0 for kept pixels, 1 or 2 for removal pixels within two steps of them, else unset.
std::vector<int> edgeDistance(const Mask &removal, int w, int h)
{
    std::vector<int> distance(removal.size(), Unset);
    std::vector<int> front;
    for (int i = 0; i < int(removal.size()); ++i) {
        if (!removal[i]) {
            distance[i] = 0;
            front.push_back(i);
        }
    }
    for (int k = 1; k <= 2; ++k) {
        std::vector<int> next;
        for (const int i : front) {
            const int x = i % w, y = i / w;
            const int neighbours[4] = {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1,
                                       y > 0 ? i - w : -1, y < h - 1 ? i + w : -1};
            for (const int n : neighbours) {
                if (n >= 0 && removal[n] && distance[n] == Unset) {
                    distance[n] = k;
                    next.push_back(n);
                }
            }
        }
        front.swap(next);
    }
    return distance;
}

} // namespace

namespace MascotCutout {

QImage cutout(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    const int w = picture.width(), h = picture.height();
    const qint64 n = qint64(w) * h;
    if (w <= 0 || h <= 0 || n > std::numeric_limits<int>::max() / 4)
        return picture;

    // Red, green, blue, alpha bytes, premultiplied, rows without padding.
    QImage bitmap = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull() || bitmap.bytesPerLine() != 4 * w)
        return picture;
    uchar *bytes = bitmap.bits();

    const size_t count = size_t(n);
    Mask dark(count);
    for (qint64 i = 0; i < n; ++i) {
        const uchar *p = bytes + 4 * i;
        dark[i] = p[0] <= 22 && p[1] <= 22 && p[2] <= 22;
    }
    const Mask core = squareFilter(dark, w, h, true);
    const Mask grown = squareFilter(floodFromEdges(core, w, h), w, h, false);
    Mask removal(count);
    for (qint64 i = 0; i < n; ++i)
        removal[i] = grown[i] && dark[i];

    const std::vector<int> distance = edgeDistance(removal, w, h);
    for (qint64 i = 0; i < n; ++i) {
        if (!removal[i])
            continue;
        const double f = distance[i] == 1 ? 1.0 : distance[i] == 2 ? 0.45 : 0.0;
        uchar *p = bytes + 4 * i;
        for (int c = 0; c < 3; ++c)
            p[c] = uchar(p[c] * f);
        p[3] = uchar(255 * f);
    }
    bitmap.setDevicePixelRatio(picture.devicePixelRatio());
    return bitmap;
}

} // namespace MascotCutout
