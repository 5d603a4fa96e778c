#include "Places.h"

#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"
#include "System/Paths.h"

#include <QFileInfo>

void Places::openDataFolder() const
{
    Workspace::openFile(Paths::support());
}

QUrl Places::documentsFolder()
{
    // A panel opened in a folder that is not there lists another one: without a
    // Documents folder it opens in the home folder.
    const QString documents = SystemRoot::homePath(QStringLiteral("Documents"));
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : SystemRoot::home());
}

// The constructor is private, so the QML engine gets its singleton here and owns it.
Places *Places::create(QQmlEngine *, QJSEngine *)
{
    return new Places;
}
