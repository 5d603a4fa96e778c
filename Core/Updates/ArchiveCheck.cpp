/*
 * Examines an update archive in its packed form and again as an unpacked folder, and words the
 * first problem found. archiveProblem has statedType read the zip's central directory by hand,
 * then lets libarchive decompress the entries into a scratch buffer while the bytes are added up.
 * folderProblem repeats the type and size checks on what is on disk, with a limit its caller
 * supplies. Both use the same list of allowed types and the same wording.
 */
#include "Updates/ArchiveCheck.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <sys/stat.h>

namespace {

struct ReadFree
{
    void operator()(archive *a) const { archive_read_free(a); }
};

QString kindOf(mode_t type)
{
    switch (type) {
    case S_IFCHR:
        return QStringLiteral("a character device");
    case S_IFBLK:
        return QStringLiteral("a block device");
    case S_IFIFO:
        return QStringLiteral("a FIFO");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("a file of type %1").arg(type, 0, 8);
    }
}

bool allowed(mode_t type)
{
    return type == S_IFREG || type == S_IFDIR || type == S_IFLNK;
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("it unpacks to more than %1 bytes").arg(limit);
}

// Reads `size` bytes from `at` as a little-endian number, last byte first: the bytes 34 12 give
// 0x12, then 0x1234. Callers check the bounds beforehand, and four bytes are the most the result
// can hold.
quint32 le(const QByteArray &b, qsizetype at, int size)
{
    quint32 v = 0;
    for (int k = size - 1; k >= 0; --k)
        v = (v << 8) | quint8(b[at + k]);
    return v;
}

// The file types the central directory states for entries made on a Unix system.
// libarchive reads a FIFO entry as a plain file, which another unpacker would not.
std::optional<QString> statedType(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read");
    constexpr qsizetype kEnd = 22; // the end record without its comment
    const qint64 size = f.size();
    // A comment of up to 65535 bytes may follow the 22-byte end record, so the record starts at
    // most 65557 bytes before the end of the file.
    const qint64 tail = std::min<qint64>(size, kEnd + 0xFFFF);
    f.seek(size - tail);
    const QByteArray end = f.read(tail);
    const qsizetype at = end.lastIndexOf("PK\x05\x06");
    if (at < 0 || at + kEnd > end.size())
        return QStringLiteral("it has no central directory");
    const quint32 count = le(end, at + 10, 2);
    const quint32 length = le(end, at + 12, 4);
    const quint32 offset = le(end, at + 16, 4);
    // Zip64 keeps these elsewhere; libarchive's reading and the check of the
    // unpacked folder still apply.
    if (count == 0xFFFF || length == 0xFFFFFFFF || offset == 0xFFFFFFFF)
        return std::nullopt;
    // Widening to 64 bits keeps the sum from wrapping round to a small number that would pass.
    if (qint64(offset) + length > size)
        return QStringLiteral("its central directory lies outside it");
    f.seek(offset);
    const QByteArray dir = f.read(length);
    qsizetype pos = 0;
    for (quint32 i = 0; i < count; ++i) {
        if (pos + 46 > dir.size() || !dir.mid(pos, 4).startsWith("PK\x01\x02"))
            return QStringLiteral("its central directory cannot be read");
        const quint32 madeBy = quint8(dir[pos + 5]);
        // The upper half of the external attributes holds the Unix mode: 0x81A40000 gives 0x81A4,
        // octal 100644, and the mask leaves 0100000, a regular file.
        const mode_t type = mode_t(le(dir, pos + 38, 4) >> 16) & S_IFMT;
        const qsizetype names = le(dir, pos + 28, 2), extra = le(dir, pos + 30, 2), comment = le(dir, pos + 32, 2);
        if (pos + 46 + names > dir.size())
            return QStringLiteral("its central directory cannot be read");
        // Type 0 means that the entry states none, which is no reason to refuse it.
        if (madeBy == 3 && type != 0 && !allowed(type))
            return QStringLiteral("%1 is %2").arg(QString::fromUtf8(dir.mid(pos + 46, names)), kindOf(type));
        pos += 46 + names + extra + comment;
    }
    return std::nullopt;
}

} // namespace

namespace ArchiveCheck {

qint64 limitFor(qint64 archiveSize)
{
    if (archiveSize <= 0)
        return 0;
    // Comparing with the quotient, 128 MiB, avoids an overflow in the product. A 10 MiB archive
    // may unpack to 160 MiB, a 200 MiB one to the ceiling of 2 GiB.
    return archiveSize > kCeiling / kExpansion ? kCeiling : archiveSize * kExpansion;
}

std::optional<QString> archiveProblem(const QString &path)
{
    if (auto problem = statedType(path))
        return problem;
    const qint64 limit = limitFor(QFileInfo(path).size());
    std::unique_ptr<archive, ReadFree> in(archive_read_new());
    archive_read_support_format_zip(in.get());
    if (archive_read_open_filename(in.get(), QFile::encodeName(path).constData(), 65536) != ARCHIVE_OK)
        return QStringLiteral("it is not a zip archive");
    qint64 total = 0;
    std::vector<char> buffer(65536);
    for (;;) {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF)
            return std::nullopt;
        // libarchive's codes get more severe as they fall, so an entry with a mere warning is
        // still read.
        if (r < ARCHIVE_WARN)
            return QString::fromUtf8(archive_error_string(in.get()));
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        const mode_t type = archive_entry_filetype(entry);
        if (!allowed(type))
            return QStringLiteral("%1 is %2").arg(name, kindOf(type));
        for (;;) {
            const la_ssize_t n = archive_read_data(in.get(), buffer.data(), buffer.size());
            if (n == 0)
                break;
            if (n < 0)
                return QString::fromUtf8(archive_error_string(in.get()));
            // The total runs on across entries, so many small files count like one large one. It
            // is compared after each read, at most one 64 KiB buffer past the limit.
            total += n;
            if (total > limit)
                return tooLarge(limit);
        }
    }
}

std::optional<QString> folderProblem(const QString &folder, qint64 limit)
{
    qint64 total = 0;
    // Hidden and System are needed to see dot files and special files such as FIFOs, which
    // AllEntries alone leaves out.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // lstat describes a link itself, so a link's target adds nothing to the total.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return QStringLiteral("%1 cannot be read").arg(path);
        const mode_t type = st.st_mode & S_IFMT;
        if (!allowed(type))
            return QStringLiteral("%1 is %2").arg(path, kindOf(type));
        if (type == S_IFREG)
            total += st.st_size;
        if (total > limit)
            return tooLarge(limit);
    }
    return std::nullopt;
}

} // namespace ArchiveCheck
