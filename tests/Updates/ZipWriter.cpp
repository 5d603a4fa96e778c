/*
 * Builds a zip with libarchive and then patches the finished file for entries that carry a special
 * file type. writeZip writes the entries in the order given and closes the archive, which puts the
 * central directory on disk; markSpecial can then find and change the records there. A failure at
 * any step makes the result false, and the patching is skipped if writing failed.
 */
#include "ZipWriter.h"

#include <QFile>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

namespace {

// Sets the Unix mode of each special entry in the central directory: "made by"
// Unix, the mode in the upper half of the external attributes.
bool markSpecial(const QString &path, const QList<ZipEntry> &entries)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray zip = f.readAll();
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= zip.size(); at = zip.indexOf("PK\x01\x02", at + 4)) {
        // A central record has 46 fixed bytes, with the name's length at offset 28 and the name
        // right after the fixed part.
        const qsizetype nameLength = qFromLittleEndian<quint16>(zip.constData() + at + 28);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        for (const ZipEntry &e : entries) {
            if (!e.fileType || e.name != name)
                continue;
            zip[at + 5] = 3;
            // A FIFO with mode 0644 gives 010644 octal, or 0x11A4, stored as 0x11A40000. The
            // unsigned type matters because a socket's type bits would overflow a signed int when
            // shifted.
            qToLittleEndian(quint32((e.fileType | quint32(e.mode)) << 16), zip.data() + at + 38);
        }
    }
    // The patches keep the length, so writing from the start covers the old content completely.
    f.seek(0);
    return f.write(zip) == zip.size();
}

} // namespace

bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const ZipEntry &e : entries) {
        if (!ok)
            break;
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.toUtf8().constData());
        // A link target takes precedence over the folder flag, and such an entry's data is not
        // written.
        if (!e.linkTarget.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.linkTarget.toUtf8().constData());
            archive_entry_set_perm(entry, 0755);
        } else {
            archive_entry_set_filetype(entry, e.folder ? AE_IFDIR : AE_IFREG);
            archive_entry_set_perm(entry, e.mode);
            // The size must be set before the header is written, since libarchive accepts no more
            // data than the header declares.
            archive_entry_set_size(entry, e.folder ? 0 : e.data.size());
        }
        ok = archive_write_header(a, entry) == ARCHIVE_OK;
        if (ok && !e.folder && e.linkTarget.isEmpty() && !e.data.isEmpty())
            ok = archive_write_data(a, e.data.constData(), size_t(e.data.size())) == e.data.size();
        archive_entry_free(entry);
    }
    // The close call stands first so that it runs even after a failure.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok && markSpecial(path, entries);
}
