#pragma once

#include <QString>

#include <optional>

// What an update archive may unpack to: folders, regular files and symbolic links
// only (no devices, sockets or FIFOs), and no more bytes than a multiple of the
// archive's own size, within a fixed ceiling, so that a small archive cannot fill
// the disk.
namespace ArchiveCheck {

constexpr qint64 kExpansion = 16;
constexpr qint64 kCeiling = qint64(2) << 30;

// The most bytes an archive of `archiveSize` bytes may unpack to.
qint64 limitFor(qint64 archiveSize);

// Why the zip archive must not be unpacked; nothing when it may. Every entry is
// decompressed and counted, nothing is written; the count stops at the limit.
std::optional<QString> archiveProblem(const QString &archive);

// Why an unpacked folder must not be installed: an entry of another kind, or
// more bytes than `limit`. Symbolic links are not followed.
std::optional<QString> folderProblem(const QString &folder, qint64 limit);

} // namespace ArchiveCheck
