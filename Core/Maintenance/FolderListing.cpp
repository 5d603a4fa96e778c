/*
 * Lists a folder's direct entries and cuts names and extensions out of paths as plain text,
 * without touching the disk for the latter.
 */
#include "Maintenance/FolderListing.h"

#include <QDir>

namespace FolderListing {

QStringList entries(const QString &folder, bool hidden)
{
    // System adds what Qt otherwise omits, such as broken links and sockets.
    QDir::Filters filters = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    if (hidden)
        filters |= QDir::Hidden;
    QStringList paths;
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(filters, QDir::Unsorted))
        paths << dir.filePath(entry);
    return paths;
}

QString name(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString extension(const QString &name)
{
    // Only the last dot counts: "a.tar.gz" gives "gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace FolderListing
