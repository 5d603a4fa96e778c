/*
 * Holds the data folder's path in one process-wide string, resolved on first use and guarded by a
 * mutex.
 */
#include "System/Paths.h"

#include "Platform/SystemRoot.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &mutex()
{
    static QMutex m;
    return m;
}

QString &current()
{
    static QString dir;
    return dir;
}

} // namespace

namespace Paths {

QString support()
{
    // The lock is not recursive, so code that holds it must not call support() or file().
    QMutexLocker lock(&mutex());
    QString &dir = current();
    if (dir.isEmpty()) {
        if (qEnvironmentVariableIsSet("ZORVEK_DATA_DIR"))
            dir = QDir(qEnvironmentVariable("ZORVEK_DATA_DIR")).absolutePath();
        else
            dir = SystemRoot::homePath(QStringLiteral("Library/Application Support/Zorvek"));
        QDir().mkpath(dir);
    }
    return dir;
}

QString file(const QString &name)
{
    return support() + QLatin1Char('/') + name;
}

// Set before the first support() call, this path keeps the environment variable from being
// consulted.
void setSupport(const QString &dir)
{
    QMutexLocker lock(&mutex());
    current() = QDir(dir).absolutePath();
    QDir().mkpath(current());
}

} // namespace Paths
