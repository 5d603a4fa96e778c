#include "Platform/Workspace.h"

#include "Platform/AppBundle.h"
#include "Platform/MacSimState.h"
#include "Platform/SystemRoot.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Folder suffixes the Finder treats as a name's extension, as it does for files.
bool isPackageSuffix(const QString &suffix)
{
    static const QStringList packages = {"app", "bundle", "framework", "pkg", "mpkg", "plugin", "kext"};
    return packages.contains(suffix.toLower());
}

// "name", "name 2", "name 3"... with a file's extension kept at the end.
QString numberedName(const QString &name, bool isDir, int n)
{
    if (n < 2)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool split = dot > 0 && dot < name.size() - 1 && (!isDir || isPackageSuffix(name.mid(dot + 1)));
    const QString base = split ? name.left(dot) : name;
    const QString ext = split ? name.mid(dot) : QString();
    return base + QLatin1Char(' ') + QString::number(n) + ext;
}

bool moveNoReplace(const QByteArray &from, const QByteArray &to, bool *taken)
{
    *taken = false;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        *taken = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) {
        *taken = true;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

bool trashIntoSimulatedHome(const QString &path)
{
    const QFileInfo item(path);
    struct stat st;
    const QByteArray from = QFile::encodeName(item.absoluteFilePath());
    if (::lstat(from.constData(), &st) != 0)
        return false;
    const QString trash = SystemRoot::homePath(QStringLiteral(".Trash"));
    if (!QDir().mkpath(trash))
        return false;
    const bool isDir = S_ISDIR(st.st_mode);
    for (int n = 1; n < 10000; ++n) {
        const QString target = trash + QLatin1Char('/') + numberedName(item.fileName(), isDir, n);
        bool taken = false;
        if (moveNoReplace(from, QFile::encodeName(target), &taken))
            return true;
        if (!taken)
            return false;
    }
    return false;
}

// Records the request on a simulated Mac, or hands `url` to the desktop.
bool open(const QString &kind, const QString &target, const QUrl &url)
{
    if (!SystemRoot::simulated())
        return QDesktopServices::openUrl(url);
    MacSimState::update(SystemRoot::root(), QStringLiteral("opened"), [&](QJsonObject &state) {
        QJsonArray opened = state.value(QStringLiteral("opened")).toArray();
        opened.append(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("target"), target}});
        state.insert(QStringLiteral("opened"), opened);
    });
    return true;
}

} // namespace

namespace Workspace {

QList<RunningApplication> runningApplications()
{
    QList<RunningApplication> apps;
    QHash<QString, QString> identifiers; // bundle path -> identifier, read once per bundle
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : pids) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        QString exe = QFile::symLinkTarget(QStringLiteral("/proc/") + name + QStringLiteral("/exe"));
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        const QString bundle = AppBundle::bundleOf(exe);
        if (bundle.isEmpty())
            continue;
        auto it = identifiers.find(bundle);
        if (it == identifiers.end())
            it = identifiers.insert(
                bundle, AppBundle::infoOf(bundle).value(QStringLiteral("CFBundleIdentifier")).toString());
        apps.append({pid, bundle, it.value()});
    }
    return apps;
}

bool trashItem(const QString &path)
{
    if (SystemRoot::simulated())
        return trashIntoSimulatedHome(path);
    return QFile::moveToTrash(path);
}

std::optional<QString> applicationPath(const QString &bundleIdentifier)
{
    const QStringList folders = {QStringLiteral("/Applications"), QStringLiteral("/Applications/Utilities"),
                                 QStringLiteral("/System/Applications"),
                                 QStringLiteral("/System/Applications/Utilities")};
    const auto find = [&](const QString &macFolder, const QString &folder) -> std::optional<QString> {
        const QStringList bundles = QDir(folder).entryList({QStringLiteral("*.app")}, QDir::Dirs, QDir::Name);
        for (const QString &name : bundles)
            if (AppBundle::infoOf(folder + QLatin1Char('/') + name).value(QStringLiteral("CFBundleIdentifier"))
                == bundleIdentifier)
                return macFolder + QLatin1Char('/') + name;
        return std::nullopt;
    };
    for (const QString &f : folders)
        if (auto found = find(f, SystemRoot::path(f)))
            return found;
    const QString home = SystemRoot::homePath(QStringLiteral("Applications"));
    return find(home, home);
}

bool openSettings(const QString &pane)
{
    return open(QStringLiteral("settings"), pane, QUrl(QStringLiteral("x-apple.systempreferences:") + pane));
}

} // namespace Workspace
