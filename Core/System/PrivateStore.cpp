/*
 * Keeps small private texts as one file per key under the data folder. Both get() and set() start
 * with folder(), which creates the directory or narrows its mode, and then check the key, so no
 * path is built from a refused key. The empty text and a missing value mean the same in both
 * directions.
 */
#include "System/PrivateStore.h"

#include "Platform/RegularFile.h"
#include "System/AtomicFile.h"
#include "System/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The first mkdir fails when the parent is missing or the folder already exists. mkpath then
// supplies the parent and the second mkdir sets the 0700 mode; for an existing folder both change
// nothing.
QString folder()
{
    const QString dir = Paths::support() + QStringLiteral("/private");
    const QByteArray p = QFile::encodeName(dir);
    if (::mkdir(p.constData(), 0700) != 0) {
        QDir().mkpath(QFileInfo(dir).absolutePath());
        ::mkdir(p.constData(), 0700);
    }
    // An existing folder open to others is narrowed to its owner.
    struct stat st {};
    // Only the owner's bits are kept, so 0755 becomes 0700.
    if (::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0077))
        ::chmod(p.constData(), st.st_mode & 0700);
    return dir;
}

} // namespace

namespace PrivateStore {

bool validKey(const QString &key)
{
    return !key.isEmpty() && key != QLatin1String(".") && key != QLatin1String("..")
           && !key.contains(QLatin1Char('/')) && !key.contains(QChar(0));
}

std::optional<QString> get(const QString &key)
{
    const QString dir = folder();
    if (!validKey(key))
        return std::nullopt;
    const RegularFile::Contents file = RegularFile::read(dir + QLatin1Char('/') + key, Paths::kStoreLimit);
    if (!file)
        return std::nullopt;
    const QString text = QString::fromUtf8(file.bytes);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool set(const QString &key, const std::optional<QString> &value)
{
    const QString dir = folder();
    if (!validKey(key))
        return false;
    const QString path = dir + QLatin1Char('/') + key;
    if (value && !value->isEmpty())
        return AtomicFile::write(path, value->toUtf8(), 0600);
    // remove() also fails when there is no file, so the second test makes clearing an absent key a
    // success.
    return QFile::remove(path) || !QFileInfo::exists(path);
}

} // namespace PrivateStore
