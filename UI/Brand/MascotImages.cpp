#include "Brand/MascotImages.h"

#include "Brand/MascotCutout.h"
#include "System/Res.h"
#include "Theme/Theme.h"

#include <QFileInfo>
#include <QHash>

namespace {

// Processed pictures by key; only pictures that loaded are kept, and nothing is evicted.
// Used from the main thread only.
QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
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
    if (const auto found = cache().constFind(k); found != cache().constEnd())
        return *found;

    const QString folder = resourceRoot + QStringLiteral("/Mascot/");
    QString path = folder + k + QStringLiteral(".png");
    // A missing orange picture falls back to the green one, still cached under its own key.
    if (!QFileInfo::exists(path))
        path = folder + QStringLiteral("mascot-") + mood + QStringLiteral(".png");

    const QImage loaded(path);
    if (loaded.isNull()) {
        cache().remove(k);
        return {};
    }
    const QImage processed = MascotCutout::cutout(loaded);
    cache().insert(k, processed);
    return processed;
}

} // namespace MascotImages
