/*
 * Replaces files whole and moves unreadable ones out of the way. write fills a temporary file and
 * renames it over the target, so a reader sees the old or the new content but no half-written
 * file; setAside renames a store that its owner could not decode, and setAsideNotice words the
 * result.
 */
#include "System/AtomicFile.h"

#include "System/StoredForm.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

bool write(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QByteArray tmpl = QFile::encodeName(path) + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file with mode 0600; fchmod then sets `mode` exactly, whatever the
    // umask.
    bool ok = ::fchmod(fd, mode) == 0;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on a
    // file without its bytes.
    ok = ok && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after a failure.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(tmpl.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        ::unlink(tmpl.constData());
    return ok;
}

QString setAside(const QString &path)
{
    // The stored time form, colons left out.
    const QString stamp = StoredForm::isoTime(QDateTime::currentDateTimeUtc()).remove(QLatin1Char(':'));
    QString target = path + QStringLiteral(".corrupt-") + stamp;
    // Two stores set aside within one second keep both copies.
    for (int n = 2; QFile::exists(target); ++n)
        target = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0 ? target
                                                                                                   : QString();
}

QString setAsideNotice(const QString &path, const QString &what)
{
    const QString name = QFileInfo(path).fileName();
    const QString kept = setAside(path);
    if (kept.isEmpty())
        return QStringLiteral("Zorvek's %1 (%2) could not be read, and it could not be set aside.").arg(what, name);
    // One arg call with three texts fills the places in a single pass, so a "%1" inside the path
    // stays as it is.
    return QStringLiteral("Zorvek's %1 (%2) could not be read, so it was set aside as %3.").arg(what, name, kept);
}

} // namespace AtomicFile
