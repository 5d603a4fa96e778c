/*
 * Turns view names into QML resource addresses, by searching the module's folders or by a fixed
 * path, and sets the text anti-aliasing default through the environment.
 */
#include "AppViews.h"

#include <QDirIterator>
#include <QtQml/qqmlextensionplugin.h>

// The views' module, linked in statically.
Q_IMPORT_QML_PLUGIN(ZorvekAppPlugin)

namespace AppViews {

QUrl module(const QString &name)
{
    // Matches the file name in every subfolder and takes the first hit. The path found starts with
    // ":/", so "qrc" in front makes it a "qrc:/" address.
    QDirIterator it(QStringLiteral(":/qt-project.org/imports/Zorvek"), {name + QStringLiteral(".qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QUrl(QStringLiteral("qrc") + it.next()) : QUrl();
}

QUrl own(const QString &name)
{
    // Nothing is looked up here, so a wrong name shows only when the address is loaded.
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/zorvek/app/") + name + QStringLiteral(".qml"));
}

QUrl moduleOr(const QString &name, const QString &standIn)
{
    const QUrl found = module(name);
    return found.isEmpty() ? own(standIn) : found;
}

void drawTextInGreyscale()
{
    // A non-empty value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QSG_DISTANCEFIELD_ANTIALIASING"))
        qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
}

} // namespace AppViews
