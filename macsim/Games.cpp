// Sample games: bundles in /Applications (a Mac game, one in a Games folder, a
// launcher and an application that is no game) and one in the Steam library.
// Their executable is macsim-app, which runs until it is ended.
#include "MacSim.h"

#include "Platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace MacSim;

namespace {

struct SampleApp
{
    const char *folder; // below the root, or below the home folder with "~/"
    const char *name;
    const char *identifier;
    const char *category;
};

const SampleApp kApps[] = {
    {"/Applications", "Star Courier", "com.lanternworks.starcourier", "public.app-category.action-games"},
    {"/Applications/Games", "Tiny Farm", "net.meadowsoft.tinyfarm", "public.app-category.simulation-games"},
    {"/Applications", "Steam", "com.valvesoftware.steam", "public.app-category.games"},
    {"/Applications", "Notes Pad", "com.example.notespad", "public.app-category.productivity"},
    {"~/Library/Application Support/Steam/steamapps/common/Hollow Depths", "Hollow Depths",
     "com.cavernstudio.hollowdepths", ""},
};

void layout(const InitContext &ctx)
{
    const QString stub = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()
                         + QStringLiteral("/macsim-app");
    const QString home = ctx.root + QStringLiteral("/Users/") + ctx.machine.value(QStringLiteral("user")).toString();
    for (const SampleApp &app : kApps) {
        const QString folder = QString::fromUtf8(app.folder);
        const QString base = folder.startsWith(QLatin1String("~/")) ? home + folder.mid(1) : ctx.root + folder;
        const QString name = QString::fromUtf8(app.name);
        const QString bundle = base + QLatin1Char('/') + name + QStringLiteral(".app");
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        QVariantMap info{{QStringLiteral("CFBundleName"), name},
                         {QStringLiteral("CFBundleExecutable"), name},
                         {QStringLiteral("CFBundleIdentifier"), QString::fromUtf8(app.identifier)},
                         {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")}};
        if (*app.category)
            info.insert(QStringLiteral("LSApplicationCategoryType"), QString::fromUtf8(app.category));
        Plist::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
        QFile::copy(stub, bundle + QStringLiteral("/Contents/MacOS/") + name);
    }
}

} // namespace

MACSIM_LAYOUT(layout);
