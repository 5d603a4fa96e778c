/*
 * Finds the folder that holds tweaks.json by trying places around the executable in a fixed order;
 * the first one that has the file wins.
 */
#include "System/Res.h"

#include "Platform/SystemRoot.h"

#include <QFileInfo>

namespace Res {

QString rootFor(const QString &appDir)
{
    const auto has = [](const QString &dir) {
        return QFileInfo(dir + QStringLiteral("/tweaks.json")).isFile();
    };
    // The application's own resource folder.
    const QString own = appDir + QStringLiteral("/Resources");
    if (has(own))
        return own;
    // The package resource bundle beside the program.
    const QString bundle = appDir + QStringLiteral("/Zorvek_Zorvek.bundle");
    if (QFileInfo(bundle).isDir()) {
        if (has(bundle + QStringLiteral("/Resources")))
            return bundle + QStringLiteral("/Resources");
        if (has(bundle))
            return bundle;
    }
    // This last choice is returned without a check, so a missing tweaks.json shows up only when it
    // is opened.
    return appDir;
}

QString root()
{
    // Initialised on the first call, once even with several threads calling.
    static const QString dir = rootFor(SystemRoot::executableDir());
    return dir;
}

} // namespace Res
