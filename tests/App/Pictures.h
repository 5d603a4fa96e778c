#pragma once

#include <QColor>
#include <QImage>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <functional>

// Pixels of a picture for which a test holds.
inline int countPixels(const QImage &image, const std::function<bool(QRgb)> &test)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            n += test(line[x]);
    }
    return n;
}

// Pixels within a channel distance of a colour.
inline int pixelsNear(const QImage &image, const QColor &colour, int distance)
{
    return countPixels(image, [&](QRgb p) {
        return std::max({std::abs(qRed(p) - colour.red()), std::abs(qGreen(p) - colour.green()),
                         std::abs(qBlue(p) - colour.blue())}) <= distance;
    });
}

// Pixels that show a colour faintly (10 to 45 % over a dark ground), as a glow
// in that colour does; a shape's antialiased rim gives only a thin line of them.
inline int faintPixels(const QImage &image, const QColor &colour)
{
    const int strongest = std::max({colour.red(), colour.green(), colour.blue()});
    return countPixels(image, [&](QRgb p) {
        const double share = double(std::max({qRed(p), qGreen(p), qBlue(p)})) / strongest;
        if (share < 0.1 || share > 0.45)
            return false;
        return std::abs(qRed(p) - colour.red() * share) < 12 && std::abs(qGreen(p) - colour.green() * share) < 12
               && std::abs(qBlue(p) - colour.blue() * share) < 12;
    });
}

// The environment for a child that draws through X: under the sanitizers
// without the leak and strict string checks those system libraries trip (see
// tests/App/CMakeLists.txt); memory errors stay checked.
inline QProcessEnvironment drawingEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList options = env.value(QStringLiteral("ASAN_OPTIONS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    options.removeIf([](const QString &o) {
        return o.startsWith(QLatin1String("detect_leaks=")) || o.startsWith(QLatin1String("strict_string_checks="));
    });
    env.insert(QStringLiteral("ASAN_OPTIONS"), (options << QStringLiteral("detect_leaks=0")).join(QLatin1Char(':')));
    return env;
}
