/*
 * Gives QML the mascot pictures and their blurred shadows as image URLs. The URL methods check
 * that a picture exists and encode the palette variant, and for shadows the radius and colour, in
 * the address; the providers decode it again when the image is loaded. Both sides go through the
 * MascotImages cache, so the picture loaded for the check is normally ready for the provider. The
 * URLs resolve only on an engine for which create() has registered the providers.
 */
#include "Brand/MascotSource.h"

#include "Brand/GaussianBlur.h"
#include "Brand/MascotImages.h"
#include "System/Res.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString ProviderId = QStringLiteral("mascot");
const QString ShadowProviderId = QStringLiteral("mascotshadow");
const QString ExtremePrefix = QStringLiteral("extreme/");

// Serves "<key>" ("mascot-<mood>" or "extreme/mascot-<mood>") from the picture cache.
// The picture for a key, for the current accent or the orange one.
QImage pictureFor(const QString &id)
{
    // Undoes MascotImages::key(): "extreme/mascot-wink" becomes the mood "wink" with the orange
    // accent. Without the prefix an accent of 0 will do, since every accent but the orange one
    // gives the plain key.
    const bool extreme = id.startsWith(ExtremePrefix);
    QString mood = extreme ? id.mid(ExtremePrefix.size()) : id;
    mood.remove(0, QStringLiteral("mascot-").size());
    return MascotImages::image(mood, Res::root(), extreme ? MascotImages::ExtremeAccent : 0);
}

qreal deviation(qreal radius)
{
    // Turns a shadow radius into a Gaussian deviation: radius 8 gives 9 / 3.3333, about 2.7. The
    // lower limit keeps it above zero, which the kernel needs.
    return std::max(0.1, (radius + 1) / 3.3333);
}

class MascotProvider : public QQuickImageProvider
{
public:
    MascotProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        QImage image = pictureFor(id);
        // Reports the picture's own size, before any scaling to the requested one.
        if (size)
            *size = image.size();
        if (!image.isNull() && requested.isValid() && !requested.isEmpty())
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
};

// Serves "<radius>/<aarrggbb>/<key>": the shadow of the key's picture at the size asked
// for (the picture's own size and margins without one).
class ShadowProvider : public QQuickImageProvider
{
public:
    ShadowProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        // The key may contain a slash itself, so everything from the third part on is joined again
        // below. "8/80000000/extreme/mascot-cool" gives radius 8, colour #80000000 and the key
        // "extreme/mascot-cool".
        const QStringList parts = id.split(QLatin1Char('/'));
        bool radiusOk = false;
        const qreal radius = parts.value(0).toDouble(&radiusOk);
        const QColor color = QColor::fromString(QLatin1Char('#') + parts.value(1));
        // The upper limit on the radius also bounds the work: at 100 the margin is 91 pixels a
        // side.
        if (parts.size() < 3 || !radiusOk || radius < 0 || radius > 100 || !color.isValid())
            return {};
        const QImage picture = pictureFor(parts.mid(2).join(QLatin1Char('/')));
        if (picture.isNull())
            return {};
        const int margin = MascotSource::shadowMargin(radius);
        const QSize full = requested.isValid() && !requested.isEmpty()
                               ? requested
                               : picture.size() + QSize(2 * margin, 2 * margin);
        const QImage shadow = MascotSource::shadowImage(picture, radius, color, full);
        if (size)
            *size = shadow.size();
        return shadow;
    }
};

} // namespace

int MascotSource::shadowMargin(qreal radius)
{
    // The margin equals the blur's reach, so the shadow fades out inside the image instead of
    // being cut off at its border. Radius 8 needs 9 pixels.
    return GaussianBlur::reach(deviation(radius));
}

QImage MascotSource::shadowImage(const QImage &picture, qreal radius, const QColor &color, QSize size)
{
    const int margin = shadowMargin(radius);
    // `size` includes the margins. With radius 8, an 18 pixel wide request leaves no room for the
    // picture and yields a null image.
    const QSize inner = size - QSize(2 * margin, 2 * margin);
    if (picture.isNull() || inner.isEmpty())
        return {};
    const QImage fitted = picture.scaled(inner, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = size.width();
    const int h = size.height();
    const int left = (w - fitted.width()) / 2;
    const int top = (h - fitted.height()) / 2;
    // Only coverage is blurred, as a single channel, because a shadow has one colour throughout.
    // The area around the centred picture stays at zero.
    std::vector<float> alpha(size_t(w) * h, 0.f);
    for (int y = 0; y < fitted.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(fitted.constScanLine(y));
        for (int x = 0; x < fitted.width(); ++x)
            alpha[size_t(top + y) * w + left + x] = qAlpha(line[x]) / 255.f;
    }

    GaussianBlur::blur(alpha, 1, w, h, deviation(radius));

    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    const float r = float(color.redF()), g = float(color.greenF()), b = float(color.blueF());
    const float a = float(color.alphaF());
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // `k` is the final alpha on a 0 to 255 scale, and multiplying the colour by it gives
            // the premultiplied values the format expects.
            const float k = std::clamp(alpha[size_t(y) * w + x], 0.f, 1.f) * a * 255.f;
            line[x] = qRgba(qRound(r * k), qRound(g * k), qRound(b * k), qRound(k));
        }
    }
    return shadow;
}

QUrl MascotSource::shadow(const QString &mood, qreal radius, const QColor &color) const
{
    if (MascotImages::image(mood).isNull())
        return {};
    // The colour goes in without its leading "#", which would start the URL's fragment; the
    // provider puts it back. Naming the palette variant gives the orange and the green picture
    // different URLs.
    return QUrl(QStringLiteral("image://mascotshadow/")
                + QString::number(radius) + QLatin1Char('/') + color.name(QColor::HexArgb).mid(1)
                + QLatin1Char('/') + MascotImages::key(mood, MascotImages::currentAccent()));
}

QUrl MascotSource::source(const QString &mood) const
{
    if (MascotImages::image(mood).isNull())
        return {};
    return QUrl(QStringLiteral("image://mascot/") + MascotImages::key(mood, MascotImages::currentAccent()));
}

MascotSource *MascotSource::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine owns the providers it is given. Checking first keeps those already registered
    // when this runs again for the same engine.
    if (!engine->imageProvider(ProviderId))
        engine->addImageProvider(ProviderId, new MascotProvider);
    if (!engine->imageProvider(ShadowProviderId))
        engine->addImageProvider(ShadowProviderId, new ShadowProvider);
    return new MascotSource;
}
