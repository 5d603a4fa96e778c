/*
 * Registers the font files of the resource folder with the running application and builds fonts
 * from PostScript names through a fixed table of families and weights. Registration and lookup are
 * separate: font() only names a family, so registerFonts() has to run first for the shipped files
 * to be used. The set of registered paths is shared by all calls, guarded by one mutex and emptied
 * when the application object goes.
 */
#include "ZorFont.h"

#include "System/Res.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMutex>
#include <QScreen>
#include <QSet>

namespace {

const ZorFont::Face kFaces[] = {
    {"IBMPlexSans", "IBM Plex Sans", QFont::Normal},
    {"IBMPlexSans-Medm", "IBM Plex Sans", QFont::Medium},
    {"IBMPlexSans-SmBld", "IBM Plex Sans", QFont::DemiBold},
    {"IBMPlexMono-Regular", "IBM Plex Mono", QFont::Normal},
    {"IBMPlexMono-Medium", "IBM Plex Mono", QFont::Medium},
    {"ManropeExtraLight-Bold", "Manrope", QFont::Bold},
    {"Unbounded-SemiBold", "Unbounded", QFont::DemiBold},
};

// Files registered with the running application, so a second call adds nothing
// twice. Application fonts go with the application object, and so does this record.
QSet<QString> &registered()
{
    static QSet<QString> files;
    return files;
}

QMutex &registerLock()
{
    static QMutex m;
    return m;
}

void forgetRegistered()
{
    QMutexLocker lock(&registerLock());
    registered().clear();
}

qreal logicalDpi()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *s = app->primaryScreen())
            return s->logicalDotsPerInchY();
    return 96.0;
}

} // namespace

void ZorFont::registerFonts()
{
    registerFrom(Res::root() + QStringLiteral("/Fonts"));
}

void ZorFont::registerFrom(const QString &folder)
{
    // A missing folder gives an empty list, so the call then does nothing.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QMutexLocker lock(&registerLock());
    for (const QString &name : entries) {
        if (!name.endsWith(QLatin1String(".ttf"), Qt::CaseSensitive))
            continue;
        const QString path = QDir(folder).absoluteFilePath(name);
        if (registered().contains(path))
            continue;
        // A file Qt rejects is not recorded, so a later call tries it again.
        if (QFontDatabase::addApplicationFont(path) < 0)
            continue;
        // The set is empty only until the first success under an application object, so the
        // clean-up is queued once for each such object.
        if (registered().isEmpty())
            qAddPostRoutine(forgetRegistered);
        registered().insert(path);
    }
}

const ZorFont::Face *ZorFont::face(const QString &postScriptName)
{
    for (const Face &f : kFaces)
        if (postScriptName == QLatin1String(f.postScriptName))
            return &f;
    return nullptr;
}

QList<ZorFont::Face> ZorFont::faces()
{
    return QList<Face>(std::begin(kFaces), std::end(kFaces));
}

QFont ZorFont::font(const QString &postScriptName, qreal size, qreal tracking)
{
    // An unknown name keeps this default font. Size 13 at 96 dpi becomes 13 * 72 / 96 = 9.75
    // points, which Qt turns back into 13 pixels.
    QFont f;
    if (const Face *known = face(postScriptName)) {
        f.setFamilies({QString::fromLatin1(known->family)});
        f.setWeight(known->weight);
    }
    // Qt converts points with the screen's logical resolution; the sizes given are
    // logical pixels.
    f.setPointSizeF(size * 72.0 / logicalDpi());
    if (tracking != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

ZorFont *ZorFont::create(QQmlEngine *, QJSEngine *)
{
    return new ZorFont;
}
