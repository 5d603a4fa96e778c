// The applications macOS itself ships that the program opens: System Information.
#include "MacSim.h"

#include "Platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace MacSim;

namespace {

void layout(const InitContext &ctx)
{
    const QString bundle = ctx.root + QStringLiteral("/System/Applications/Utilities/System Information.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
                     QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("System Information")},
                                 {QStringLiteral("CFBundleExecutable"), QStringLiteral("System Information")},
                                 {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.apple.SystemProfiler")},
                                 {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")}});
    const QString stub = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()
                         + QStringLiteral("/macsim-app");
    QFile::copy(stub, bundle + QStringLiteral("/Contents/MacOS/System Information"));
}

} // namespace

MACSIM_LAYOUT(layout);
