#include "Brand/MascotImages.h"

#include "Brand/MascotCutout.h"
#include "System/Res.h"
#include "Theme/Theme.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {

// Processed pictures by key; only pictures that loaded are kept, and nothing is evicted.
// Views ask on the main thread, but an Image loading asynchronously reaches the cache
// from a loader thread through the image provider, hence the lock.
struct Cache
{
    QMutex lock;
    QHash<QString, QImage> pictures;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

namespace MascotImages {

QString key(const QString &mood, quint32 accent)
{
    const QString name = QStringLiteral("mascot-") + mood;
    return accent == ExtremeAccent ? QStringLiteral("extreme/") + name : name;
}

quint32 currentAccent()
{
    return Theme::current()[Palette::accent];
}

QImage image(const QString &mood)
{
    return image(mood, Res::root(), currentAccent());
}

QImage image(const QString &mood, const QString &resourceRoot, quint32 accent)
{
    // Only the known moods name files; any other text could reach outside Mascot/.
    if (!Moods.contains(mood))
        return {};
    const QString k = key(mood, accent);
    {
        QMutexLocker locked(&cache().lock);
        if (const auto found = cache().pictures.constFind(k); found != cache().pictures.constEnd())
            return *found;
    }

    const QString folder = resourceRoot + QStringLiteral("/Mascot/");
    QString path = folder + k + QStringLiteral(".png");
    // A missing orange picture falls back to the green one, still cached under its own key.
    if (!QFileInfo::exists(path))
        path = folder + QStringLiteral("mascot-") + mood + QStringLiteral(".png");

    const QImage loaded(path);
    const QImage processed = loaded.isNull() ? QImage() : MascotCutout::cutout(loaded);
    QMutexLocker locked(&cache().lock);
    if (processed.isNull())
        cache().pictures.remove(k);
    else
        cache().pictures.insert(k, processed);
    return processed;
}

void clear()
{
    QMutexLocker locked(&cache().lock);
    cache().pictures.clear();
}

} // namespace MascotImages
