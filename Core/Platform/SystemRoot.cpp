/*
 * Decides once which root the process works against and translates paths to and from it. The root
 * and the user belonging to it sit in one mutex-guarded state, filled on first use from the
 * environment or the build default, or replaced by setRoot. The path functions build on root() and
 * userName(), which each take the lock for themselves.
 */
#include "Platform/SystemRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <unistd.h>

namespace {

// root, user and uid change together under the mutex. The mutex is not recursive, so code holding
// it must use these fields and not call root() or userName(), which would deadlock.
struct RootState {
    QMutex mutex;
    bool resolved = false;
    QString root;
    QString user;
    unsigned uid = 0;
};

RootState &state()
{
    static RootState s;
    return s;
}

// Expects the lock to be held and s.root to be final, since the user is looked up below that root.
void loadUser(RootState &s)
{
    s.user.clear();
    s.uid = ::getuid();
    if (s.root.isEmpty()) {
        s.user = qEnvironmentVariable("USER");
        return;
    }
    QFile f(s.root + QStringLiteral("/var/macsim/machine.json"));
    if (f.open(QIODevice::ReadOnly)) {
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        s.user = o.value(QStringLiteral("user")).toString();
        s.uid = unsigned(o.value(QStringLiteral("uid")).toInt(501));
    }
    // Also reached when machine.json names no user; the uid read from it is then replaced by 501.
    if (s.user.isEmpty()) {
        // A root laid out by hand: take its only user folder.
        const QStringList users = QDir(s.root + QStringLiteral("/Users"))
                                      .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        s.user = users.value(0, QStringLiteral("user"));
        s.uid = 501;
    }
}

// Expects the lock to be held. A variable that is set but empty still counts and selects the real
// system.
void resolve(RootState &s)
{
    if (s.resolved)
        return;
    s.resolved = true;
    if (qEnvironmentVariableIsSet("ZORVEK_SYSTEM_ROOT")) {
        s.root = qEnvironmentVariable("ZORVEK_SYSTEM_ROOT");
    } else {
#ifdef __APPLE__
        s.root.clear();
#else
        s.root = QStringLiteral(ZORVEK_DEFAULT_SYSTEM_ROOT);
#endif
    }
    // Trailing slashes go because the path functions append "/" to the root themselves; a lone "/"
    // is kept.
    while (s.root.size() > 1 && s.root.endsWith(QLatin1Char('/')))
        s.root.chop(1);
    if (!s.root.isEmpty())
        s.root = QFileInfo(s.root).absoluteFilePath();
    loadUser(s);
}

} // namespace

namespace SystemRoot {

QString root()
{
    RootState &s = state();
    QMutexLocker lock(&s.mutex);
    resolve(s);
    return s.root;
}

// Marks the state as resolved, so a later first use does not overwrite this root from the
// environment.
void setRoot(const QString &r)
{
    RootState &s = state();
    QMutexLocker lock(&s.mutex);
    s.resolved = true;
    s.root = r.isEmpty() ? QString() : QFileInfo(r).absoluteFilePath();
    loadUser(s);
}

bool simulated()
{
    return !root().isEmpty();
}

QString path(const QString &macPath)
{
    if (!macPath.startsWith(QLatin1Char('/')))
        return macPath;
    const QString r = root();
    if (r.isEmpty())
        return macPath;
    // A path already inside the simulated Mac stays as it is.
    if (macPath == r || macPath.startsWith(r + QLatin1Char('/')))
        return macPath;
    return r + macPath;
}

// With root /tmp/mac, "/tmp/mac/Applications" becomes "/Applications", while "/tmp/mac2/x" stays
// as it is because the slash is part of the comparison.
QString macPath(const QString &path)
{
    const QString r = root();
    if (r.isEmpty() || r == QLatin1String("/"))
        return path;
    if (path == r)
        return QStringLiteral("/");
    if (path.startsWith(r + QLatin1Char('/')))
        return path.mid(r.size());
    return path;
}

QString home()
{
    const QString r = root();
    if (r.isEmpty())
        return QDir::homePath();
    return r + QStringLiteral("/Users/") + userName();
}

QString homePath(const QString &relative)
{
    return home() + QLatin1Char('/') + relative;
}

QString userName()
{
    RootState &s = state();
    QMutexLocker lock(&s.mutex);
    resolve(s);
    return s.user;
}

unsigned userId()
{
    RootState &s = state();
    QMutexLocker lock(&s.mutex);
    resolve(s);
    return s.uid;
}

// Unsetting matters on the real system: a child would otherwise inherit an old value.
void exportToEnvironment()
{
    const QString r = root();
    if (r.isEmpty())
        qunsetenv("ZORVEK_SYSTEM_ROOT");
    else
        qputenv("ZORVEK_SYSTEM_ROOT", r.toLocal8Bit());
}

QString executableDir()
{
    static const QString dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return dir;
}

} // namespace SystemRoot
