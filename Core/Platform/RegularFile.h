#pragma once

#include <QByteArray>
#include <QString>

// Reading a file that comes from outside the program: only a regular file is
// read. One that is not (a FIFO, a device, a folder, a link to one of them) is
// refused before any read, without blocking, and no more than a stated number of
// bytes is ever read.
namespace RegularFile {

enum class Status {
    Read,       // `bytes` holds what was read
    Unopened,   // it cannot be opened: missing, not permitted, ... (`error` says why)
    NotRegular, // a FIFO, a device, a socket or a folder
    TooLarge,   // more bytes than the limit
    Failed,     // a read failed (`error` says why)
};

struct Contents
{
    Status status = Status::Unopened;
    int error = 0; // errno of a failed open or read
    QByteArray bytes;

    explicit operator bool() const { return status == Status::Read; }
    // No file to read is there: nothing, or something that is not a file.
    bool noFile() const { return status == Status::Unopened || status == Status::NotRegular; }
    // Why nothing was read, in words ("it is not a regular file"); empty when read.
    QString reason() const;
};

// The whole file at `path` (links followed) when it is a regular file of at most
// `limit` bytes; a larger one is TooLarge.
Contents read(const QString &path, qsizetype limit);

// At most the first `limit` bytes of a regular file: a larger one is read as far
// as the limit.
Contents head(const QString &path, qsizetype limit);

} // namespace RegularFile
