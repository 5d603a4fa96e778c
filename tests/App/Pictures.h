#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>

// Pixels of a picture within a channel distance of a colour.
inline int pixelsNear(const QImage &image, const QColor &colour, int distance)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int d = std::max({std::abs(qRed(line[x]) - colour.red()), std::abs(qGreen(line[x]) - colour.green()),
                                    std::abs(qBlue(line[x]) - colour.blue())});
            n += d <= distance;
        }
    }
    return n;
}
