// ditto -x -k <archive> <folder>: unpacks a zip archive into a folder, keeping
// file modes and symbolic links. An entry that would land outside the folder (an
// absolute name, a ".." step, or a path through a symbolic link) stops the unpacking.
#include "MacSim.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <unistd.h>

using namespace MacSim;

namespace {

// Deleters for the unique_ptrs in extract, so that each early return there also releases the
// libarchive handles.
struct ReadFree {
    void operator()(archive *a) const { archive_read_free(a); }
};
// archive_write_free also closes a disk writer that is still open, which covers the returns that
// happen before the explicit close in extract.
struct WriteFree {
    void operator()(archive *a) const { archive_write_free(a); }
};

int usage()
{
    err(QStringLiteral("Usage: ditto [ <options> ] src [ ... src ] dst\n"
                       "    <options> are any of:\n"
                       "    -x                   Extract archives\n"
                       "    -k                   Archives are PKZip\n"));
    return 1;
}

// Moves one entry's data block by block until the reader reports its end. Each block is written at
// the offset it was read with, so gaps between blocks stay where they were. Anything below
// ARCHIVE_OK on either side, warnings included, counts as failure.
bool copyData(archive *in, archive *out)
{
    // The reader owns this memory and may reuse it on the next call, so it is neither freed nor
    // kept here.
    const void *buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(in, &buffer, &size, &offset);
        if (r == ARCHIVE_EOF)
            return true;
        if (r < ARCHIVE_OK)
            return false;
        if (archive_write_data_block(out, buffer, size, offset) < ARCHIVE_OK)
            return false;
    }
}

// Streams entries from the zip reader to a disk writer, one at a time, and stops at the first
// failure with status 1. Entries unpacked before that remain in the folder.
int extract(const QString &archivePath, const QString &folder)
{
    std::unique_ptr<archive, ReadFree> in(archive_read_new());
    archive_read_support_format_zip(in.get());
    // The archive is opened before the chdir below; afterwards a relative path would be looked up
    // inside the target folder.
    if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 65536) != ARCHIVE_OK) {
        err(QStringLiteral("ditto: Couldn't read PKZip signature\n"));
        return 1;
    }
    // Entry names are relative, so the folder is made the working directory of the whole process
    // and stays so after the return. mkpath also creates missing parents and accepts a folder that
    // exists.
    if (!QDir().mkpath(folder) || ::chdir(QFile::encodeName(folder).constData()) != 0) {
        err(QStringLiteral("ditto: %1: Permission denied\n").arg(folder));
        return 1;
    }
    std::unique_ptr<archive, WriteFree> out(archive_write_disk_new());
    // ARCHIVE_EXTRACT_PERM restores the full modes instead of applying the umask. The three SECURE
    // flags make archive_write_header refuse a name such as "../x".
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM
                                                  | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                  | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                  | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    archive_write_disk_set_standard_lookup(out.get());
    for (;;) {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        // A warning about a header is tolerated while reading; only results worse than
        // ARCHIVE_WARN end the run. The writing steps below are stricter and stop at warnings too.
        if (r < ARCHIVE_WARN) {
            err(QStringLiteral("ditto: %1\n").arg(QString::fromUtf8(archive_error_string(in.get()))));
            return 1;
        }
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        // Modes are kept, but never set-user-id or set-group-id bits.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 01777);
        if (archive_write_header(out.get(), entry) < ARCHIVE_OK) {
            err(QStringLiteral("ditto: %1: %2\n").arg(name, QString::fromUtf8(archive_error_string(out.get()))));
            return 1;
        }
        // Folders, symbolic links and empty files have no data to copy.
        if (archive_entry_size(entry) > 0 && !copyData(in.get(), out.get())) {
            err(QStringLiteral("ditto: %1: %2\n").arg(name, QString::fromUtf8(archive_error_string(out.get()))));
            return 1;
        }
        if (archive_write_finish_entry(out.get()) < ARCHIVE_OK) {
            err(QStringLiteral("ditto: %1: %2\n").arg(name, QString::fromUtf8(archive_error_string(out.get()))));
            return 1;
        }
    }
    // Closing applies what the writer had to put off, such as the modes and times of folders, so
    // its result decides the exit status.
    return archive_write_close(out.get()) == ARCHIVE_OK ? 0 : 1;
}

int run(Context &ctx)
{
    bool extractMode = false;
    bool pkzip = false;
    QStringList paths;
    for (const QString &a : ctx.args) {
        if (a.startsWith(QLatin1String("--"))) {
            continue; // --rsrc, --sequesterRsrc...: resource forks do not exist here
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // Letters may be bundled: "-xk" means the same as "-x -k". V and v are accepted
            // without effect, and another letter ends in the usage text.
            for (const QChar c : a.mid(1)) {
                if (c == QLatin1Char('x'))
                    extractMode = true;
                else if (c == QLatin1Char('k'))
                    pkzip = true;
                else if (c != QLatin1Char('V') && c != QLatin1Char('v'))
                    return usage();
            }
        } else {
            paths << a;
        }
    }
    if (!extractMode || !pkzip || paths.size() != 2)
        return usage();
    const QString archivePath = hostPath(ctx, paths[0]);
    if (!QFile::exists(archivePath)) {
        err(QStringLiteral("ditto: %1: No such file or directory\n").arg(paths[0]));
        return 1;
    }
    return extract(archivePath, hostPath(ctx, paths[1]));
}

} // namespace

MACSIM_TOOL(QStringLiteral("ditto"), {QStringLiteral("/usr/bin/ditto")}, run, {});
