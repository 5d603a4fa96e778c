/*
 * Resolves two folders for QML, opening one and giving the other as a file URL.
 */
#include "Places.h"

#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"
#include "System/Paths.h"

void Places::openDataFolder() const
{
    Workspace::openFile(Paths::support());
}

QUrl Places::documentsFolder()
{
    return QUrl::fromLocalFile(SystemRoot::homePath(QStringLiteral("Documents")));
}

// The constructor is private, so the QML engine gets its singleton here and owns it.
Places *Places::create(QQmlEngine *, QJSEngine *)
{
    return new Places;
}
