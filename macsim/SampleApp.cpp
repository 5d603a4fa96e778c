/*
 * Builds application bundles on disk: a folder tree, an information dictionary and a copied
 * executable. The variant taking a folder and name only works out the path, then hands over to the
 * one that writes.
 */
#include "SampleApp.h"

#include "Platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SampleApp {

void make(const QString &bundle, const QString &identifier, const QVariantMap &more)
{
    const QString name = QFileInfo(bundle).completeBaseName();
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    QVariantMap info{{QStringLiteral("CFBundleName"), name},
                     {QStringLiteral("CFBundleExecutable"), name},
                     {QStringLiteral("CFBundleIdentifier"), identifier},
                     {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")}};
    // Inserted last, so a key in `more` replaces the default of the same name.
    info.insert(more);
    Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
    // Linux's link to the running program finds macsim-app, which must lie in the same folder.
    const QString stub = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()
                         + QStringLiteral("/macsim-app");
    // QFile::copy never overwrites, so an executable already there stays.
    QFile::copy(stub, bundle + QStringLiteral("/Contents/MacOS/") + name);
}

void makeIn(const MacSim::InitContext &ctx, const QString &folder, const QString &name, const QString &identifier,
            const QVariantMap &more)
{
    const QString home = ctx.root + QStringLiteral("/Users/") + ctx.machine.value(QStringLiteral("user")).toString();
    // mid(1) drops only the tilde: "~/Applications" becomes home + "/Applications".
    const QString base = folder.startsWith(QLatin1String("~/")) ? home + folder.mid(1) : ctx.root + folder;
    make(base + QLatin1Char('/') + name + QStringLiteral(".app"), identifier, more);
}

} // namespace SampleApp
