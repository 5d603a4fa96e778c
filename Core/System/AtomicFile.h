#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace AtomicFile {

// Writes `bytes` to a fresh temporary file beside `path`, created with `mode`
// before any byte is written, then moves it into place. False on any failure,
// in which case `path` is untouched.
bool write(const QString &path, const QByteArray &bytes, mode_t mode = 0644);

} // namespace AtomicFile

namespace AtomicFile {

// Moves an unreadable store aside, in its folder, as "<name>.corrupt-<UTC time
// without colons>", so that nothing in it is lost. The new path; empty when the
// move failed.
QString setAside(const QString &path);

// Sets the store aside and says so in one sentence for the user: what the file
// held (`what`, such as "change history"), and where it was kept.
QString setAsideNotice(const QString &path, const QString &what);

} // namespace AtomicFile
