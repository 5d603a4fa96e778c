/*
 * Checks the two bounded ways to read a file: read() gives the whole content or none, while head()
 * gives as much as the limit allows. One table runs both over ordinary files, links, a pipe, a
 * device, a folder and missing paths. The checks after it cover the error number, the reason texts
 * and noFile().
 */
#include "Platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

using Status = RegularFile::Status;

// Returns a value, so it has to use EXPECT_TRUE; ASSERT_TRUE compiles only in functions returning
// void.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(RegularFile, ReadsOnlyRegularFilesAndNeverPastTheLimit)
{
    QTemporaryDir dir;
    const QString ten = writeFile(dir, "ten", "0123456789");
    const QString fifo = dir.filePath("fifo");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString zero = dir.filePath("zero");
    // The link leads to a device that never ends. Links are followed, so it is the target's kind
    // that decides, as with "linked" below.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString linked = dir.filePath("linked");
    ASSERT_TRUE(QFile::link(ten, linked));
    const QString dangling = dir.filePath("dangling");
    ASSERT_TRUE(QFile::link(dir.filePath("missing"), dangling));
    QDir(dir.path()).mkdir("folder");

    // read and whole are expected from read(), head and first from head(). For ten bytes and a
    // limit of 9, read() reports TooLarge with no bytes while head() returns "012345678"; a limit
    // of 10 still fits.
    struct Case { QString path; qsizetype limit; Status read; QByteArray whole; Status head; QByteArray first; };
    const QList<Case> cases = {
        {ten, 10, Status::Read, "0123456789", Status::Read, "0123456789"},
        {ten, 9, Status::TooLarge, "", Status::Read, "012345678"},
        {writeFile(dir, "empty", ""), 4, Status::Read, "", Status::Read, ""},
        {linked, 100, Status::Read, "0123456789", Status::Read, "0123456789"},
        {fifo, 100, Status::NotRegular, "", Status::NotRegular, ""},
        {zero, 100, Status::NotRegular, "", Status::NotRegular, ""},
        {dir.filePath("folder"), 100, Status::NotRegular, "", Status::NotRegular, ""},
        {dir.filePath("missing"), 100, Status::Unopened, "", Status::Unopened, ""},
        {dangling, 100, Status::Unopened, "", Status::Unopened, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " limit " + std::to_string(c.limit));
        const RegularFile::Contents whole = RegularFile::read(c.path, c.limit);
        EXPECT_EQ(whole.status, c.read);
        EXPECT_EQ(whole.bytes, c.whole);
        EXPECT_EQ(bool(whole), c.read == Status::Read);
        const RegularFile::Contents head = RegularFile::head(c.path, c.limit);
        EXPECT_EQ(head.status, c.head);
        EXPECT_EQ(head.bytes, c.first);
    }
    EXPECT_EQ(RegularFile::read(dir.filePath("missing"), 1).error, ENOENT);
    EXPECT_EQ(RegularFile::read(fifo, 1).reason(), "it is not a regular file");
    EXPECT_EQ(RegularFile::read(ten, 1).reason(), "it is larger than the program reads");
    EXPECT_EQ(RegularFile::read(dir.filePath("missing"), 1).reason(), "No such file or directory");
    // A pipe counts as no file, but a file that is merely too large does not.
    EXPECT_TRUE(RegularFile::read(fifo, 1).noFile());
    EXPECT_FALSE(RegularFile::read(ten, 1).noFile());
}
