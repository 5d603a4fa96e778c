#pragma once

#include <QString>
#include <QStringList>

// Shallow listings of a folder for the maintenance tools.
namespace FolderListing {

// The paths of the direct entries of the folder `relative` inside the place `base`
// ("Library/Logs" in the home folder; empty for `base` itself), in the order the
// file system gives them: files, folders and links alike (links are listed, never
// followed), hidden ones included unless `hidden` is false. The folder is reached
// without passing through a link below `base`: when one on the way is a link, or
// the folder does not exist or cannot be read, the list is empty.
QStringList entriesWithin(const QString &base, const QString &relative, bool hidden = true);

// Whether `path` lies inside `base` with no link among the folders between
// them. The item itself may be a link: it is moved as itself.
bool within(const QString &base, const QString &path);

// The last component of a path.
QString name(const QString &path);

// A file name's extension: what follows its last dot, empty when there is none
// or the only dot leads the name (".app" has none).
QString extension(const QString &name);

} // namespace FolderListing
