#include "Brand/MascotSource.h"

#include "Brand/MascotImages.h"
#include "System/Res.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

namespace {

const QString ProviderId = QStringLiteral("mascot");
const QString ExtremePrefix = QStringLiteral("extreme/");

// Serves "<key>" ("mascot-<mood>" or "extreme/mascot-<mood>") from the picture cache.
class MascotProvider : public QQuickImageProvider
{
public:
    MascotProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        const bool extreme = id.startsWith(ExtremePrefix);
        QString mood = extreme ? id.mid(ExtremePrefix.size()) : id;
        mood.remove(0, QStringLiteral("mascot-").size());
        const quint32 accent = extreme ? MascotImages::ExtremeAccent : 0;
        QImage image = MascotImages::image(mood, Res::root(), accent);
        if (size)
            *size = image.size();
        if (!image.isNull() && requested.isValid() && !requested.isEmpty())
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
};

} // namespace

QUrl MascotSource::source(const QString &mood) const
{
    if (MascotImages::image(mood).isNull())
        return {};
    return QUrl(QStringLiteral("image://mascot/") + MascotImages::key(mood, MascotImages::currentAccent()));
}

MascotSource *MascotSource::create(QQmlEngine *engine, QJSEngine *)
{
    if (!engine->imageProvider(ProviderId))
        engine->addImageProvider(ProviderId, new MascotProvider);
    return new MascotSource;
}
