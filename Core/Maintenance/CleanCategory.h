#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One kind of file the cleaner can move to the Trash, with what a scan found.
struct CleanCategory
{
    QString id;          // "caches", "logs", "xcode", "installers" or "shaders"
    QString title;
    QString detail;
    QString icon;        // a system symbol name
    QStringList items;   // absolute paths of the entries cleaning moves to the Trash
    qint64 bytes = 0;    // disk space of all items, as Cleaner::size measures it
    bool recommended = false;
    std::optional<QString> caution;

    // The five categories in their fixed order, without items.
    static QList<CleanCategory> all();
};
