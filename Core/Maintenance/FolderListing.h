#pragma once

#include <QString>
#include <QStringList>

// Shallow listings of a folder for the maintenance tools.
namespace FolderListing {

// The paths of a folder's direct entries, in the order the file system gives
// them: files, folders and links alike (links are listed, never followed),
// hidden ones included unless `hidden` is false. A folder that does not exist
// or cannot be read gives an empty list.
QStringList entries(const QString &folder, bool hidden = true);

// The last component of a path.
QString name(const QString &path);

// A file name's extension: what follows its last dot, empty when there is none
// or the only dot leads the name (".app" has none).
QString extension(const QString &name);

} // namespace FolderListing
