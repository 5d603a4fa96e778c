/*
 * Lists folders and checks paths below a base folder without following links on the way. Both
 * operations split the path into components and walk down from the base one open folder at a time,
 * so a link in any component ends the walk. The two name helpers work on text alone and never
 * touch the disk.
 */
#include "Maintenance/FolderListing.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder `components` down from `base`, opened without following a link
// below `base`; -1 when one is a link or cannot be opened. The caller closes it.
int openBelow(const QString &base, const QStringList &components)
{
    // The base itself may be a link; O_NOFOLLOW applies only to the steps below it.
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &c : components) {
        if (fd < 0)
            break;
        // Opened relative to the folder already held, so renaming a parent meanwhile cannot
        // redirect the step. A failure leaves -1, which ends the loop.
        const int next = ::openat(fd, QFile::encodeName(c).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

QStringList parts(const QString &relative)
{
    return relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

namespace FolderListing {

QStringList entriesWithin(const QString &base, const QString &relative, bool hidden)
{
    QStringList paths;
    const QStringList down = parts(relative);
    // Dot names are real folders, not links, so O_NOFOLLOW would let ".." climb out of the base.
    if (down.contains(QStringLiteral("..")) || down.contains(QStringLiteral(".")))
        return paths;
    const int fd = openBelow(base, down);
    if (fd < 0)
        return paths;
    DIR *dir = ::fdopendir(fd);
    // On success the stream owns the descriptor and closedir releases it; only on failure must it
    // be closed here.
    if (!dir) {
        ::close(fd);
        return paths;
    }
    const QString folder = down.isEmpty() ? base : base + QLatin1Char('/') + down.join(QLatin1Char('/'));
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0) || !hidden))
            continue;
        paths << folder + QLatin1Char('/') + QFile::decodeName(n);
    }
    ::closedir(dir);
    return paths;
}

bool within(const QString &base, const QString &path)
{
    const QString root = QDir::cleanPath(base);
    const QString item = QDir::cleanPath(path);
    // The closing slash keeps "/a/bc" from passing as an item of "/a/b".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!item.startsWith(prefix) || item.size() == prefix.size())
        return false;
    QStringList down = parts(item.mid(prefix.size()));
    // Only the folders leading to the item are opened, so the item may be a file, a link or
    // missing.
    down.removeLast(); // the item itself
    if (down.contains(QStringLiteral("..")))
        return false;
    const int fd = openBelow(root, down);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString name(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString extension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension: "a.b.dmg" gives "dmg", ".dmg" gives nothing.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace FolderListing
