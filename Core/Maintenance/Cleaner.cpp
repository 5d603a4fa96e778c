#include "Maintenance/Cleaner.h"

#include "Maintenance/FolderListing.h"

#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kInstallerAgeSeconds = 259200; // 3 days

// st_blocks counts units of 512 bytes whatever block size the volume uses: 8 blocks are 4096
// bytes.
qint64 allocated(const struct stat &st)
{
    return qint64(st.st_blocks) * 512;
}

// The open folders of a walk, innermost last; closed when the walk ends.
class DirStack
{
public:
    ~DirStack()
    {
        for (DIR *d : m_dirs)
            ::closedir(d);
    }
    bool empty() const { return m_dirs.empty(); }
    DIR *top() const { return m_dirs.back(); }
    void pop()
    {
        ::closedir(m_dirs.back());
        m_dirs.pop_back();
    }
    // Opens a folder below `parent` (or an absolute path with AT_FDCWD), never
    // through a symbolic link. A folder that cannot be opened is skipped.
    void push(int parent, const char *name)
    {
        // Opening relative to the parent's descriptor needs no full path. O_NOFOLLOW makes the
        // open fail if the last component is a link.
        const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        // On success the DIR takes over the descriptor and closedir closes it; only on failure
        // must it be closed here.
        if (DIR *d = ::fdopendir(fd))
            m_dirs.push_back(d);
        else
            ::close(fd);
    }

private:
    std::vector<DIR *> m_dirs;
};

// Sums the allocated size of everything below a folder. Folders themselves add
// nothing; files, links and other entries add their blocks.
qint64 walk(const QByteArray &folder)
{
    DirStack stack;
    stack.push(AT_FDCWD, folder.constData());
    qint64 sum = 0;
    // Depth first without recursion: a subfolder goes on top and is read to its end, then its
    // parent continues where it stopped. One descriptor stays open per level, so use grows with
    // depth, not with the number of files.
    while (!stack.empty()) {
        DIR *dir = stack.top();
        const dirent *e = ::readdir(dir);
        // The end of a folder and a read error both arrive as null and both finish this folder.
        if (!e) {
            stack.pop();
            continue;
        }
        const char *name = e->d_name;
        // Skips "." and "..", which would otherwise send the walk round in circles or upwards.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        const int fd = ::dirfd(dir);
        // The type from readdir saves a stat call for folders. Some file systems leave it unknown,
        // which is why the mode is tested again below.
        if (e->d_type == DT_DIR) {
            stack.push(fd, name);
            continue;
        }
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            stack.push(fd, name);
        else
            sum += allocated(st);
    }
    return sum;
}

// The entries of a folder of the home folder, reached through no link: a
// "Library/Logs" that is a link to another place lists nothing.
QStringList listing(const QString &home, const QString &relative)
{
    return FolderListing::entriesWithin(home, relative);
}

QString lastComponent(const QString &path)
{
    return FolderListing::name(path);
}

// Lower case, to match the lowered folder names in keptCache.
QSet<QString> runningIdentifiers()
{
    QSet<QString> ids;
    for (const Workspace::RunningApplication &app : Workspace::runningApplications())
        if (!app.bundleIdentifier.isEmpty())
            ids.insert(app.bundleIdentifier.toLower());
    return ids;
}

// A cache the scan leaves out: Apple's, this program's own, or one of an
// application running now.
bool keptCache(const QString &path, const QSet<QString> &running)
{
    // Cache folders are commonly named after a bundle identifier, so the name is compared as a
    // whole with the running ones.
    const QString name = lastComponent(path).toLower();
    return name.startsWith(QLatin1String("com.apple.")) || running.contains(name) || name == QLatin1String("zorvek")
           || name == QLatin1String("dev.zorvek.mac");
}

QStringList caches(const QString &home, const QSet<QString> &running)
{
    QStringList kept;
    for (const QString &p : listing(home, QStringLiteral("Library/Caches")))
        if (!keptCache(p, running))
            kept << p;
    return kept;
}

QStringList logs(const QString &home)
{
    QStringList kept;
    for (const QString &p : listing(home, QStringLiteral("Library/Logs")))
        if (lastComponent(p) != QLatin1String("DiagnosticReports"))
            kept << p;
    return kept;
}

QStringList xcode(const QString &home)
{
    return listing(home, QStringLiteral("Library/Developer/Xcode/DerivedData"))
           + listing(home, QStringLiteral("Library/Developer/Xcode/iOS DeviceSupport"))
           + listing(home, QStringLiteral("Library/Developer/CoreSimulator/Caches"));
}

QStringList installers(const QString &home)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 cutoff = now - kInstallerAgeSeconds;
    QStringList kept;
    for (const QString &p : listing(home, QStringLiteral("Downloads"))) {
        const QString ext = FolderListing::extension(lastComponent(p)).toLower();
        if (ext != QLatin1String("dmg") && ext != QLatin1String("pkg") && ext != QLatin1String("mpkg"))
            continue;
        struct stat st;
        // A date that cannot be read counts as now, so the entry is never listed.
        const qint64 modified = ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? qint64(st.st_mtime) : now;
        if (modified < cutoff)
            kept << p;
    }
    return kept;
}

} // namespace

namespace Cleaner {

QList<CleanCategory> scan()
{
    const QString home = SystemRoot::home();
    const QSet<QString> running = runningIdentifiers();
    QList<CleanCategory> categories = CleanCategory::all();
    for (CleanCategory &c : categories) {
        if (c.id == QLatin1String("caches"))
            c.items = caches(home, running);
        else if (c.id == QLatin1String("logs"))
            c.items = logs(home);
        else if (c.id == QLatin1String("xcode"))
            c.items = xcode(home);
        else if (c.id == QLatin1String("installers"))
            c.items = installers(home);
        else if (c.id == QLatin1String("shaders"))
            c.items = listing(home, QStringLiteral("Library/Application Support/Steam/steamapps/shadercache"));
    }
    for (CleanCategory &c : categories) {
        c.bytes = 0;
        for (const QString &item : c.items)
            c.bytes += size(item);
    }
    return categories;
}

qint64 size(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // Anything but a folder is measured directly. If lstat fails, the walk has to open the path
    // itself, and adds nothing if it cannot.
    if (::lstat(native.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        return allocated(st);
    return walk(native);
}

CleanResult clean(const QList<CleanCategory> &categories)
{
    CleanResult result;
    const QString home = SystemRoot::home();
    std::optional<QSet<QString>> running; // read once, when a cache category comes
    for (const CleanCategory &c : categories) {
        CategoryOutcome outcome{c.id};
        const bool isCaches = c.id == QLatin1String("caches");
        if (isCaches && !running)
            running = runningIdentifiers();
        for (const QString &item : c.items) {
            // A folder on the item's way that has become a link since the scan
            // would move something of another place.
            if ((isCaches && keptCache(item, *running)) || !FolderListing::within(home, item)) {
                ++outcome.failed;
                continue;
            }
            const qint64 bytes = size(item);
            if (Workspace::trashItem(item)) {
                ++outcome.moved;
                outcome.bytes += bytes;
            } else {
                ++outcome.failed;
            }
        }
        result.moved += outcome.moved;
        result.bytes += outcome.bytes;
        result.failed += outcome.failed;
        result.categories.append(outcome);
    }
    return result;
}

} // namespace Cleaner
