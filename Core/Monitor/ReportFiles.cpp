/*
 * Lists a folder's files through the POSIX directory calls, filtering by extension before asking
 * for any date. Dir keeps the stream open for the whole listing and closes it on every return.
 */
#include "Monitor/ReportFiles.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Not copyable, since two owners would close the same stream twice.
class Dir
{
public:
    explicit Dir(const QString &path)
        : m_dir(::opendir(QFile::encodeName(path).constData()))
    {
    }
    ~Dir()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    Dir(const Dir &) = delete;
    Dir &operator=(const Dir &) = delete;
    DIR *get() const { return m_dir; }

private:
    DIR *m_dir;
};

QDateTime modificationTime(const struct stat &st)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

} // namespace

namespace ReportFiles {

QStringView extension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz"; ".ips" gives nothing. The result is a view into the name, which must
    // outlive it.
    return dot > 0 ? name.sliced(dot + 1) : QStringView();
}

QList<Entry> list(const QString &folder, const QStringList &extensions)
{
    QList<Entry> entries;
    const Dir dir(folder);
    if (!dir.get())
        return entries;
    // Belongs to the stream, so it must not be closed separately.
    const int dirFd = ::dirfd(dir.get());
    while (const dirent *e = ::readdir(dir.get())) {
        const QByteArray name(e->d_name);
        if (name == "." || name == ".." || e->d_type == DT_DIR)
            continue;
        Entry entry{QFile::decodeName(name), std::nullopt};
        if (!extensions.contains(extension(entry.name)))
            continue;
        struct stat st;
        // Follows symbolic links, so a link to a folder is dropped below. If the call fails, the
        // entry stays, without a date.
        if (::fstatat(dirFd, e->d_name, &st, 0) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            entry.modified = modificationTime(st);
        }
        entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return entries;
}

} // namespace ReportFiles
