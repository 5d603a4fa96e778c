#include "Maintenance/Uninstaller.h"

#include "Maintenance/Cleaner.h"
#include "Maintenance/FolderListing.h"

#include "Platform/AppBundle.h"
#include "Platform/Spotlight.h"
#include "Platform/SystemRoot.h"
#include "Platform/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTextBoundaryFinder>
#include <QThread>

#include <algorithm>
#include <sys/stat.h>

namespace {

// Must stay in lower case, because it is compared with text that has already been lowered.
const QString kOwnIdentifier = QStringLiteral("dev.zorvek.mac");

// Lower case by Unicode's default mapping, composed, so that names typed or
// stored in either form compare alike.
QString fold(const QString &text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

// Counts characters as a reader sees them, so a letter made of several code points counts once
// towards the minimum lengths in matches().
qsizetype graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

// A text value of an information dictionary; empty and blank texts name nothing.
std::optional<QString> text(const QVariantMap &info, const QString &key)
{
    const QVariant v = info.value(key);
    if (v.typeId() != QMetaType::QString || v.toString().trimmed().isEmpty())
        return std::nullopt;
    // The text is returned as stored; trimming serves only the test for blankness.
    return v.toString();
}

// The identifier matched against Apple's and this program's own, as written or not.
bool skippedIdentifier(const QString &identifier)
{
    const QString id = identifier.toLower();
    return id.startsWith(QLatin1String("com.apple.")) || id == kOwnIdentifier;
}

InstalledApp appAt(const QString &bundle)
{
    const QVariantMap info = AppBundle::infoOf(bundle);
    const QString fileName = FolderListing::name(bundle);
    InstalledApp app;
    app.url = bundle;
    app.bundleID = text(info, QStringLiteral("CFBundleIdentifier"));
    // The display name wins over the bundle name, and the file name without its extension is the
    // last resort: Sample.app gives Sample. The bundles come from candidates(), which lets through
    // only names with that extension, so the four characters are there to drop.
    app.name = text(info, QStringLiteral("CFBundleDisplayName"))
                   .value_or(text(info, QStringLiteral("CFBundleName")).value_or(fileName.chopped(4)));
    app.version = text(info, QStringLiteral("CFBundleShortVersionString"));
    app.lastUsed = Spotlight::lastUsedDate(bundle);
    return app;
}

bool isApp(const QString &path)
{
    return FolderListing::extension(FolderListing::name(path)) == QLatin1String("app");
}

// An Applications folder: the folder `relative` of the place `base`.
struct Place
{
    QString base;
    QString relative;
    QString folder() const { return relative.isEmpty() ? base : base + QLatin1Char('/') + relative; }
};

// /Applications as it stands, and the Applications folder of the home folder,
// reached through no link there.
QList<Place> places()
{
    return {{SystemRoot::path(QStringLiteral("/Applications")), {}}, {SystemRoot::home(), QStringLiteral("Applications")}};
}

// The bundles of one Applications folder: its own, then those one vendor folder
// down. A vendor folder that is a link is not looked into: what it leads to lies
// in another place.
QStringList candidates(const Place &place)
{
    const QStringList entries = FolderListing::entriesWithin(place.base, place.relative, false);
    QStringList found;
    for (const QString &e : entries)
        if (isApp(e))
            found << e;
    for (const QString &e : entries) {
        const QString vendor = FolderListing::name(e);
        if (!FolderListing::extension(vendor).isEmpty())
            continue;
        const QString inner = place.relative.isEmpty() ? vendor : place.relative + QLatin1Char('/') + vendor;
        for (const QString &bundle : FolderListing::entriesWithin(place.base, inner))
            if (isApp(bundle))
                found << bundle;
    }
    return found;
}

// Whether `path` lies in one of the Applications folders, reached through no link.
bool inPlace(const QString &path)
{
    for (const Place &p : places())
        if (QDir::cleanPath(path).startsWith(p.folder() + QLatin1Char('/')) && FolderListing::within(p.base, path))
            return true;
    return false;
}

// Whether `path` lies in the user's Library, reached through no link from the
// home folder.
bool inLibrary(const QString &path)
{
    const QString home = SystemRoot::home();
    return FolderListing::within(home + QStringLiteral("/Library"), path) && FolderListing::within(home, path);
}

// The identifiers of the installed applications, lower-cased: what begins with
// one of them is that application's.
QStringList installedIdentifiers()
{
    QStringList ids;
    for (const Place &place : places())
        for (const QString &bundle : candidates(place))
            if (const auto id = text(AppBundle::infoOf(bundle), QStringLiteral("CFBundleIdentifier")))
                ids << fold(*id);
    ids.removeDuplicates();
    return ids;
}

// F equals ID or begins with ID and a dot.
bool namedAfter(const QString &f, const QString &id)
{
    return f == id || f.startsWith(id + QLatin1Char('.'));
}

// Whether the entry, lower-cased as `f`, is another application's: it is named
// after an identifier other than `own` that is longer than what `own` claims of
// it ("com.example.app.helper.plist" is com.example.app.helper's, not
// com.example.app's).
bool anothersItem(const QString &f, const QString &own, const QStringList &installed)
{
    const qsizetype claimed = !own.isEmpty() && namedAfter(f, own) ? own.size() : 0;
    for (const QString &id : installed)
        if (id != own && id.size() > claimed && namedAfter(f, id))
            return true;
    return false;
}

// The identifier test only holds for an identifier of at least two parts:
// "plist" would match every "*.plist".
bool identifierTestApplies(const QString &id)
{
    return graphemes(id) > 4 && id.split(QLatin1Char('.'), Qt::SkipEmptyParts).size() >= 2;
}

// Compares by code point. QString compares UTF-16 units, which would put characters above U+FFFF
// before those from U+E000 to U+FFFF.
QList<uint> sortKey(const QString &name)
{
    return fold(name).toUcs4();
}

QString failureText(const QList<std::pair<QString, QString>> &failed)
{
    QStringList named;
    for (const auto &[path, why] : failed)
        named << (why.isEmpty() ? QStringLiteral("\u201C%1\u201D").arg(FolderListing::name(path))
                                : QStringLiteral("\u201C%1\u201D (%2)").arg(FolderListing::name(path), why));
    if (failed.size() == 1)
        return QStringLiteral("%1 couldn\u2019t be moved to the Trash.").arg(named.first());
    // The names go in last, so a percent sign followed by a digit in a file name is not read as a
    // place to fill.
    return QStringLiteral("%1 items couldn\u2019t be moved to the Trash: %2.")
        .arg(failed.size())
        .arg(named.join(QStringLiteral(", ")));
}

} // namespace

namespace Uninstaller {

// The row order is the order in which leftovers() reports its finds. Rows with a false last value
// accept the identifier alone.
const QList<LeftoverFolder> &leftoverFolders()
{
    static const QList<LeftoverFolder> folders = {
        {"Application Support", "Support files", true},
        {"Caches", "Cache", true},
        {"Preferences", "Settings", false},
        {"Containers", "Sandbox container", false},
        {"Group Containers", "Shared container", false},
        {"Saved Application State", "Window state", false},
        {"Logs", "Logs", true},
        {"HTTPStorages", "Web data", false},
        {"WebKit", "Web data", false},
        {"LaunchAgents", "Startup agent", false},
        {"Application Scripts", "Scripts", false},
        {"Cookies", "Cookies", false},
    };
    return folders;
}

QList<InstalledApp> apps()
{
    QList<InstalledApp> found;
    for (const Place &place : places()) {
        for (const QString &bundle : candidates(place)) {
            const InstalledApp app = appAt(bundle);
            if (app.bundleID && skippedIdentifier(*app.bundleID))
                continue;
            found << app;
        }
    }
    QList<std::pair<QList<uint>, InstalledApp>> keyed;
    keyed.reserve(found.size());
    for (const InstalledApp &app : found)
        keyed.append({sortKey(app.name), app});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<InstalledApp> sorted;
    sorted.reserve(keyed.size());
    for (const auto &k : keyed)
        sorted << k.second;
    return sorted;
}

bool isProtected(const QString &fileName)
{
    const QString f = fold(fileName);
    if (f.startsWith(QLatin1String("com.apple.")) || f.contains(QLatin1String(".com.apple.")))
        return true;
    // The global domain's preferences (and their managed copy).
    if (f.startsWith(QLatin1String(".globalpreferences")))
        return true;
    return f == QLatin1String("zorvek") || f == kOwnIdentifier || f.startsWith(kOwnIdentifier + QLatin1Char('.'))
           || f.endsWith(QLatin1Char('.') + kOwnIdentifier);
}

bool matches(const QString &fileName, const std::optional<QString> &bundleID, const QString &name, bool byName)
{
    const QString f = fold(fileName);
    if (bundleID) {
        const QString id = fold(*bundleID);
        if (identifierTestApplies(id) && (namedAfter(f, id) || f.endsWith(QLatin1Char('.') + id)))
            return true;
    }
    const QString n = fold(name);
    return byName && graphemes(n) > 3 && f == n;
}

QList<Leftover> leftovers(const InstalledApp &app)
{
    QList<Leftover> found;
    const QString home = SystemRoot::home();
    const QString own = app.bundleID ? fold(*app.bundleID) : QString();
    std::optional<QStringList> installed; // listed once, at the first match
    for (const LeftoverFolder &row : leftoverFolders()) {
        const QString folder = QStringLiteral("Library/") + QString::fromUtf8(row.folder);
        for (const QString &entry : FolderListing::entriesWithin(home, folder)) {
            const QString fileName = FolderListing::name(entry);
            if (isProtected(fileName) || !matches(fileName, app.bundleID, app.name, row.byName))
                continue;
            if (!installed)
                installed = installedIdentifiers();
            if (anothersItem(fold(fileName), own, *installed))
                continue;
            found.append({entry, QString::fromUtf8(row.kind), Cleaner::size(entry)});
        }
    }
    return found;
}

void uninstall(const InstalledApp &app, const QList<Leftover> &leftovers, const Completion &completion,
               int quitWaitMs)
{
    const QString bundle = QDir::cleanPath(QFileInfo(app.url).absoluteFilePath());
    bool asked = false;
    // Every process of the bundle: here each stands for the application or one of its helpers.
    for (const Workspace::RunningApplication &running : Workspace::runningApplications())
        if (QDir::cleanPath(running.bundlePath) == bundle)
            asked = Workspace::terminate(running) || asked;
    if (asked && quitWaitMs > 0)
        QThread::msleep(quitWaitMs);

    Outcome outcome;
    // Each item with whether it is a leftover (of the user's Library) or the bundle.
    QList<std::pair<QString, bool>> items;
    struct stat st;
    if (::lstat(QFile::encodeName(app.url).constData(), &st) == 0)
        items.append({app.url, false});
    else
        outcome.gone << app.url;
    for (const Leftover &l : leftovers)
        items.append({l.url, true});
    QList<std::pair<QString, QString>> failures;
    for (const auto &[item, leftover] : items) {
        // Told right before the move: a folder on the item's way may have become a
        // link to another place since it was found.
        if (!(leftover ? inLibrary(item) : inPlace(item))) {
            outcome.failed << item;
            failures.append({item, QStringLiteral("it is no longer inside the folder it was found in")});
            continue;
        }
        QString why;
        if (Workspace::trashItem(item, &why)) {
            outcome.moved << item;
        } else {
            outcome.failed << item;
            failures.append({item, why});
        }
    }
    if (!failures.isEmpty())
        outcome.error = failureText(failures);

    QCoreApplication *loop = QCoreApplication::instance();
    if (!loop) {
        completion(outcome);
        return;
    }
    QMetaObject::invokeMethod(loop, [completion, outcome] { completion(outcome); }, Qt::QueuedConnection);
}

} // namespace Uninstaller
