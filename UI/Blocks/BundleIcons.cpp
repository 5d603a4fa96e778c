/*
 * Turns an icon file's path into an image address and back into a picture. source() packs the path
 * into base64url, the provider unpacks it when that address is requested, and image() reads and
 * decodes the file. create() has to run before such an address can load, since it registers the
 * provider with the engine.
 */
#include "BundleIcons.h"

#include "Platform/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace {

const QString ProviderId = QStringLiteral("bundleicon");

// File names as characters no address changes.
constexpr auto kIdEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// An icon file holds a few pictures of up to 1024 pixels a side.
constexpr qsizetype kIconLimit = 32 << 20;

class Provider : public QQuickImageProvider
{
public:
    Provider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        const QString file = QString::fromUtf8(QByteArray::fromBase64(id.toLatin1(), kIdEncoding));
        const QImage picture = BundleIcons::image(file, requestedSize);
        if (size)
            *size = picture.size();
        return picture;
    }
};

} // namespace

QUrl BundleIcons::source(const QString &file) const
{
    if (file.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://") + ProviderId + QLatin1Char('/')
                + QString::fromLatin1(file.toUtf8().toBase64(kIdEncoding)));
}

QImage BundleIcons::image(const QString &file, const QSize &size)
{
    RegularFile::Contents contents = RegularFile::read(file, kIconLimit);
    if (!contents)
        return {};
    QBuffer buffer(&contents.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // In megabytes: a 1024 by 1024 picture at four bytes a pixel takes 4, while one that would
    // need more than 64 fails to decode and comes back null.
    reader.setAllocationLimit(64);
    if (size.isValid() && !size.isEmpty()) {
        QSize scaled = reader.size();
        if (scaled.isValid()) {
            // A 1024 by 512 picture asked for at 64 by 64 becomes 64 by 32.
            scaled.scale(size, Qt::KeepAspectRatio);
            reader.setScaledSize(scaled);
        }
    }
    return reader.read();
}

BundleIcons *BundleIcons::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine takes ownership of the provider, so nothing here deletes it.
    if (!engine->imageProvider(ProviderId))
        engine->addImageProvider(ProviderId, new Provider);
    return new BundleIcons;
}
