#pragma once

#include "Maintenance/CleanCategory.h"

// Finds files in the user's home folder that can go without harm, measures them
// and moves them to the Trash. Stateless and blocking: call it off the main thread.
namespace Cleaner {

// What cleaning one category did.
struct CategoryOutcome
{
    QString id;
    int moved = 0;
    qint64 bytes = 0;
    int failed = 0;

    friend bool operator==(const CategoryOutcome &, const CategoryOutcome &) = default;
};

struct CleanResult
{
    int moved = 0;
    qint64 bytes = 0;
    int failed = 0;
    // One per category given, in the order given.
    QList<CategoryOutcome> categories;
};

// The five categories in their fixed order, each with its items and bytes. A
// listed folder reached through a link (a "Library/Logs" that is one) gives none.
QList<CleanCategory> scan();

// The disk space a file or folder takes (allocated blocks, not logical length),
// in bytes; a folder counts everything below it and a symbolic link itself.
// 0 when nothing can be measured.
qint64 size(const QString &path);

// Moves every item of the categories to the Trash, through file operations only.
// The applications running now are looked at again first: a cache of the
// "caches" category whose application started after the scan stays where it is
// and counts as failed, as an item in use does. So does an item outside the home
// folder, or one reached through a link there: links are moved as themselves and
// never followed out of the home folder.
CleanResult clean(const QList<CleanCategory> &categories);

} // namespace Cleaner
