/*
 * Maps executables to the .app folders around them and reads what those bundles declare in their
 * property lists. The executable and icon lookups go through infoOf, which reads the plist afresh
 * on each call. The running program's own path is instead kept in one shared, mutex-guarded state:
 * it is worked out on first use unless setPath has supplied it, and info builds on it.
 */
#include "Platform/AppBundle.h"

#include "Platform/Plist.h"
#include "Platform/SystemRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct State {
    QMutex mutex;
    QString path;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

namespace AppBundle {

QString bundleOf(const QString &executable)
{
    const QString macos = QFileInfo(executable).absolutePath();
    if (!macos.endsWith(QLatin1String(".app/Contents/MacOS")))
        return {};
    // Drops the 15 characters of "/Contents/MacOS"; the -1 leaves out the literal's terminating
    // zero. "/Applications/Foo.app/Contents/MacOS" becomes "/Applications/Foo.app".
    const QString bundle = macos.chopped(int(sizeof "/Contents/MacOS") - 1);
    // "/.app/Contents/MacOS" names no bundle.
    return QFileInfo(bundle).fileName() == QLatin1String(".app") ? QString() : bundle;
}

QVariantMap infoOf(const QString &bundle)
{
    const auto v = Plist::readFile(bundle + QStringLiteral("/Contents/Info.plist"));
    return v ? v->toMap() : QVariantMap();
}

QString executableOf(const QString &bundle)
{
    QString name = infoOf(bundle).value(QStringLiteral("CFBundleExecutable")).toString();
    // Only the last extension is removed for the fallback, so "Foo.bar.app" gives "Foo.bar".
    if (name.isEmpty())
        name = QFileInfo(bundle).completeBaseName();
    return bundle + QStringLiteral("/Contents/MacOS/") + name;
}

QString iconOf(const QString &bundle)
{
    const QVariant value = infoOf(bundle).value(QStringLiteral("CFBundleIconFile"));
    // toString would also turn a number into a file name, so other types are refused first.
    if (value.typeId() != QMetaType::QString)
        return {};
    QString name = value.toString();
    // A name, never a path: "../x" must not reach outside the bundle's resources.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    // "AppIcon" becomes "AppIcon.icns", while "Icon.v2" counts as having an extension and stays as
    // it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".icns");
    const QString file = bundle + QStringLiteral("/Contents/Resources/") + name;
    return QFileInfo(file).isFile() ? file : QString();
}

QString path()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.path.isEmpty()) {
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        const QString bundle = bundleOf(exe);
        s.path = bundle.isEmpty() ? SystemRoot::executableDir() : bundle;
    }
    return s.path;
}

QVariantMap info()
{
    const QString bundle = path();
    if (bundle.endsWith(QLatin1String(".app")))
        return infoOf(bundle);
    return {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("dev.zorvek.mac")},
            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ZORVEK_VERSION)}};
}

void setPath(const QString &bundle)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.path = QDir::cleanPath(QFileInfo(bundle).absoluteFilePath());
}

} // namespace AppBundle
