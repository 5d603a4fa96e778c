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
    info.insert(more);
    Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
    const QString stub = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()
                         + QStringLiteral("/macsim-app");
    QFile::copy(stub, bundle + QStringLiteral("/Contents/MacOS/") + name);
}

} // namespace SampleApp
