#include "Platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd); // a failed close loses nothing of a file only read
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

enum class Beyond { Refuse, Cut };

RegularFile::Contents readFile(const QString &path, qsizetype limit, Beyond beyond)
{
    using RegularFile::Status;
    RegularFile::Contents c;
    const QByteArray native = QFile::encodeName(path);
    // Looked at first, so that a device is never opened at all; the open
    // descriptor is what counts, for the path may change meanwhile.
    struct stat st;
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        c.status = Status::NotRegular;
        return c;
    }
    // Non-blocking, so that opening a FIFO returns at once.
    const Fd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        c.error = errno;
        return c;
    }
    if (::fstat(fd.get(), &st) != 0) {
        c.status = Status::Failed;
        c.error = errno;
        return c;
    }
    if (!S_ISREG(st.st_mode)) {
        c.status = Status::NotRegular;
        return c;
    }
    if (beyond == Beyond::Refuse && st.st_size > limit) {
        c.status = Status::TooLarge;
        return c;
    }
    // One byte past the limit tells a file that grew while it was read.
    const qsizetype want = beyond == Beyond::Refuse ? limit + 1 : limit;
    c.bytes.resize(std::min<qsizetype>(want, qsizetype(st.st_size) + 1));
    qsizetype got = 0;
    while (got < want) {
        if (got == c.bytes.size())
            c.bytes.resize(std::min(want, got * 2 + 4096));
        const ssize_t n = ::read(fd.get(), c.bytes.data() + got, size_t(c.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            c.status = Status::Failed;
            c.error = errno;
            c.bytes.clear();
            return c;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit) {
        c.status = Status::TooLarge;
        c.bytes.clear();
        return c;
    }
    c.bytes.resize(got);
    c.status = Status::Read;
    return c;
}

} // namespace

namespace RegularFile {

QString Contents::reason() const
{
    switch (status) {
    case Status::Read:
        return {};
    case Status::NotRegular:
        return QStringLiteral("it is not a regular file");
    case Status::TooLarge:
        return QStringLiteral("it is larger than the program reads");
    case Status::Unopened:
    case Status::Failed:
        break;
    }
    return qt_error_string(error);
}

Contents read(const QString &path, qsizetype limit)
{
    return readFile(path, limit, Beyond::Refuse);
}

Contents head(const QString &path, qsizetype limit)
{
    return readFile(path, limit, Beyond::Cut);
}

} // namespace RegularFile
