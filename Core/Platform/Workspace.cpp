/*
 * Provides the desktop's services on Linux, in two modes chosen by SystemRoot::simulated(). On a
 * simulated Mac, requests to open or reveal something are appended to a list in MacSimState, and
 * the Trash is a folder in the simulated home; otherwise they go to Qt, D-Bus or system calls.
 * Launching an application is the exception, since it starts a real process in both modes. No list
 * of running applications is kept between calls: it is read from /proc each time.
 */
#include "Platform/Workspace.h"

#include "Platform/AppBundle.h"
#include "Platform/MacSimState.h"
#include "Platform/SessionBus.h"
#include "Platform/Spotlight.h"
#include "Platform/SystemRoot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The dot counts only with text on both sides, so ".profile" becomes ".profile 2" and
    // "Report.pdf" becomes "Report 2.pdf". A folder is split only at a package suffix: "Tool.app"
    // gives "Tool 2.app", but "v1.5" gives "v1.5 2".
    const bool split = dot > 0 && dot < name.size() - 1 && (!isDir || isPackageSuffix(name.mid(dot + 1)));
    const QString base = split ? name.left(dot) : name;
    const QString ext = split ? name.mid(dot) : QString();
    return base + QLatin1Char(' ') + QString::number(n) + ext;
}

// Renames `from` to `to` unless `to` exists. False with `taken` set means that the caller may try
// another name; false with `taken` clear is a real failure, and the caller reads its cause from
// errno.
bool moveNoReplace(const QByteArray &from, const QByteArray &to, bool *taken)
{
    *taken = false;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        *taken = true;
        return false;
    }
    // These two codes can mean that the flag or the call is unsupported; any other, such as
    // EACCES, is a real failure and ends here.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE.
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link at the target also counts as taken;
    // a plain rename would replace it.
    if (::lstat(to.constData(), &st) == 0) {
        *taken = true;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool trashIntoSimulatedHome(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo item(path);
    struct stat st;
    const QByteArray from = QFile::encodeName(item.absoluteFilePath());
    if (::lstat(from.constData(), &st) != 0)
        return fail(reason(errno));
    const QString trash = SystemRoot::homePath(QStringLiteral(".Trash"));
    if (!QDir().mkpath(trash))
        return fail(QStringLiteral("The Trash folder could not be made"));
    const bool isDir = S_ISDIR(st.st_mode);
    // Only a taken name leads to the next turn: with "Report.pdf" and "Report 2.pdf" already in
    // the Trash, n = 3 succeeds as "Report 3.pdf". After 9,999 taken names the caller gets the
    // text for EEXIST.
    for (int n = 1; n < 10000; ++n) {
        const QString target = trash + QLatin1Char('/') + numberedName(item.fileName(), isDir, n);
        bool taken = false;
        if (moveNoReplace(from, QFile::encodeName(target), &taken))
            return true;
        if (!taken)
            return fail(reason(errno));
    }
    return fail(reason(EEXIST));
}

void recordOpened(const QString &kind, const QString &target)
{
    // The list is read and extended inside the callback, on the state that update passes in. A
    // missing list reads as an empty array, so the first request creates it.
    MacSimState::update(SystemRoot::root(), QStringLiteral("opened"), [&](QJsonObject &state) {
        QJsonArray opened = state.value(QStringLiteral("opened")).toArray();
        opened.append(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("target"), target}});
        state.insert(QStringLiteral("opened"), opened);
    });
}

// Records the request on a simulated Mac, or hands `url` to the desktop.
bool open(const QString &kind, const QString &target, const QUrl &url)
{
    if (!SystemRoot::simulated())
        return QDesktopServices::openUrl(url);
    recordOpened(kind, target);
    return true;
}

// A truth value of an information dictionary, which bundles write as a boolean,
// a number or a text ("YES", "1", "true").
bool infoFlag(const QVariantMap &info, const QString &key)
{
    const QVariant v = info.value(key);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    case QMetaType::QString: {
        const QString t = v.toString().toLower();
        return t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("true");
    }
    default:
        return false;
    }
}

struct BundleFacts
{
    QString identifier;
    bool regular = true;
};

BundleFacts factsOf(const QString &bundle)
{
    const QVariantMap info = AppBundle::infoOf(bundle);
    return {info.value(QStringLiteral("CFBundleIdentifier")).toString(),
            !infoFlag(info, QStringLiteral("LSUIElement")) && !infoFlag(info, QStringLiteral("LSBackgroundOnly"))};
}

} // namespace

namespace Workspace {

QList<RunningApplication> runningApplications()
{
    // Called every second by the launch watch: plain system calls, and a text made
    // only for the few executables that lie in a bundle.
    QList<RunningApplication> apps;
    QHash<QString, BundleFacts> facts; // read once per bundle
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return apps;
    // From here the stream owns the descriptor: closedir closes it, and only a failed fdopendir
    // leaves that to this code. readlinkat can go on using the number until then.
    DIR *dir = ::fdopendir(proc);
    if (!dir) {
        ::close(proc);
        return apps;
    }
    char link[32];
    char target[PATH_MAX];
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid <= 0)
            continue;
        std::snprintf(link, sizeof link, "%lld/exe", pid);
        const ssize_t n = ::readlinkat(proc, link, target, sizeof target - 1);
        // Kernel threads, processes that have just ended and those this user may not inspect give
        // no path; they are skipped without ending the scan.
        if (n <= 0)
            continue;
        target[n] = '\0';
        if (!std::strstr(target, ".app/Contents/MacOS/"))
            continue;
        QString exe = QFile::decodeName(QByteArray(target, n));
        // Linux adds this ten-character mark when the executable was removed or replaced while
        // running; the cut restores the path it was started from.
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        const QString bundle = AppBundle::bundleOf(exe);
        if (bundle.isEmpty())
            continue;
        auto it = facts.find(bundle);
        if (it == facts.end())
            it = facts.insert(bundle, factsOf(bundle));
        apps.append({pid, bundle, it->identifier, it->regular});
    }
    ::closedir(dir);
    return apps;
}

bool trashItem(const QString &path, QString *error)
{
    if (SystemRoot::simulated())
        return trashIntoSimulatedHome(path, error);
    QFile item(path);
    if (item.moveToTrash())
        return true;
    if (error)
        *error = item.errorString();
    return false;
}

bool terminate(const RunningApplication &app)
{
    // The check matters because kill gives other numbers a wider meaning: 0 signals this program's
    // own process group, and -1 every process it may signal.
    return app.pid > 0 && ::kill(pid_t(app.pid), SIGTERM) == 0;
}

std::optional<QString> applicationPath(const QString &bundleIdentifier)
{
    QStringList folders;
    for (const char *f : {"/Applications", "/Applications/Utilities", "/System/Applications",
                          "/System/Applications/Utilities"})
        folders << SystemRoot::path(QString::fromLatin1(f));
    folders << SystemRoot::homePath(QStringLiteral("Applications"));
    for (const QString &folder : folders) {
        // The search does not descend, which is why the Utilities folders are listed by
        // themselves. A folder that does not exist yields no names, and sorting makes the choice
        // repeatable when two bundles in one folder share an identifier.
        const QStringList bundles = QDir(folder).entryList({QStringLiteral("*.app")}, QDir::Dirs, QDir::Name);
        for (const QString &name : bundles) {
            const QString bundle = folder + QLatin1Char('/') + name;
            if (AppBundle::infoOf(bundle).value(QStringLiteral("CFBundleIdentifier")) == bundleIdentifier)
                return bundle;
        }
    }
    return std::nullopt;
}

bool openSettings(const QString &pane)
{
    return open(QStringLiteral("settings"), pane, QUrl(QStringLiteral("x-apple.systempreferences:") + pane));
}

std::optional<RunningApplication> openApplication(const QString &bundlePath, QString *error)
{
    // Brought to a plain absolute form so that it can equal the bundle paths found through /proc:
    // "/Applications/Tool.app/" loses its last slash.
    const QString bundle = QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath());
    // Unlike the other openers, this one goes on after recording. The request is noted before the
    // launch is tried, so one that then fails is in the list too.
    if (SystemRoot::simulated()) {
        recordOpened(QStringLiteral("app"), bundle);
        Spotlight::noteOpened(bundle);
    }
    for (const RunningApplication &app : runningApplications())
        if (app.bundlePath == bundle)
            return app;
    const QString exe = AppBundle::executableOf(bundle);
    const auto fail = [&](const QString &reason) -> std::optional<RunningApplication> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!QFileInfo(exe).isExecutable())
        return fail(QStringLiteral("The application \u201c%1\u201d can\u2019t be opened because its executable is missing.")
                        .arg(QFileInfo(bundle).completeBaseName()));
    QProcess p;
    p.setProgram(exe);
    // The root as working directory keeps the new process from holding a folder in use, and the
    // null devices keep it off this program's own streams.
    p.setWorkingDirectory(QStringLiteral("/"));
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!p.startDetached(&pid))
        return fail(p.errorString());
    const BundleFacts facts = factsOf(bundle);
    return RunningApplication{pid, bundle, facts.identifier, facts.regular};
}

bool openFile(const QString &path)
{
    return open(QStringLiteral("file"), path, QUrl::fromLocalFile(path));
}

bool revealFile(const QString &path)
{
    if (SystemRoot::simulated()) {
        recordOpened(QStringLiteral("reveal"), path);
        return true;
    }
    const QFileInfo item(path);
    if (!SessionBus::available())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(item.absolutePath()));
    const QUrl url = QUrl::fromLocalFile(item.absoluteFilePath());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup identifier, left empty here. The URI is
    // percent-encoded, so a space in the path travels as %20.
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    // A missing service answers at once; a file manager being started may take a moment.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(item.absolutePath()));
}

bool openUrl(const QString &address)
{
    return open(QStringLiteral("url"), address, QUrl(address));
}

} // namespace Workspace
