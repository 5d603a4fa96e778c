/*
 * Lists installed applications, finds what they left in the Library and moves both to the Trash.
 * apps() makes a record of each bundle and drops those with an excluded identifier. leftovers()
 * walks the folder table, where isProtected() can veto an entry before matches() ties it to the
 * application. uninstall() works on the caller's selection: it asks running copies to quit, moves
 * item by item and reports one outcome. Matching and sorting share fold(), so names are compared
 * in a single form.
 */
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

// The bundles of one Applications folder: its own, then those one vendor folder down.
QStringList candidates(const QString &folder)
{
    const QStringList entries = FolderListing::entries(folder, false);
    QStringList found;
    for (const QString &e : entries)
        if (isApp(e))
            found << e;
    for (const QString &e : entries) {
        // A name with an extension is not taken for a vendor folder, which also keeps the search
        // out of the bundles themselves. Vendor/Tool.app is found, Vendor/Extras/Tool.app is not.
        if (!FolderListing::extension(FolderListing::name(e)).isEmpty())
            continue;
        for (const QString &inner : FolderListing::entries(e))
            if (isApp(inner))
                found << inner;
    }
    return found;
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
    for (const QString &folder : {SystemRoot::path(QStringLiteral("/Applications")),
                                  SystemRoot::homePath(QStringLiteral("Applications"))}) {
        for (const QString &bundle : candidates(folder)) {
            const InstalledApp app = appAt(bundle);
            // An application without an identifier stays in the list, since nothing marks it as
            // one to leave out.
            if (app.bundleID && skippedIdentifier(*app.bundleID))
                continue;
            found << app;
        }
    }
    // Each key is computed once here instead of at every comparison. The sort looks at the key
    // alone, so its stability keeps equal names in the order found.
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
    // The inner ".com.apple." catches names with a prefix, such as group.com.apple.notes. This
    // program's identifier is likewise protected alone, before a dot or after one.
    const QString f = fold(fileName);
    if (f.startsWith(QLatin1String("com.apple.")) || f.contains(QLatin1String(".com.apple.")))
        return true;
    return f == QLatin1String("zorvek") || f == kOwnIdentifier || f.startsWith(kOwnIdentifier + QLatin1Char('.'))
           || f.endsWith(QLatin1Char('.') + kOwnIdentifier);
}

bool matches(const QString &fileName, const std::optional<QString> &bundleID, const QString &name, bool byName)
{
    const QString f = fold(fileName);
    if (bundleID) {
        const QString id = fold(*bundleID);
        // The dot marks the end of a whole identifier: com.example.app matches
        // com.example.app.plist and group.com.example.app, but not com.example.application.
        // Identifiers of four characters or fewer are too short to tell files apart and match
        // nothing.
        if (graphemes(id) > 4
            && (f == id || f.startsWith(id + QLatin1Char('.')) || f.endsWith(QLatin1Char('.') + id)))
            return true;
    }
    const QString n = fold(name);
    // The name must equal the whole file name, and names of three characters or fewer never match.
    return byName && graphemes(n) > 3 && f == n;
}

QList<Leftover> leftovers(const InstalledApp &app)
{
    QList<Leftover> found;
    const QString library = SystemRoot::homePath(QStringLiteral("Library"));
    for (const LeftoverFolder &row : leftoverFolders()) {
        const QString folder = library + QLatin1Char('/') + QString::fromUtf8(row.folder);
        for (const QString &entry : FolderListing::entries(folder)) {
            const QString fileName = FolderListing::name(entry);
            // Protection is tested first, so it holds even when the identifier or name would
            // match. Only entries that pass both tests are measured.
            if (isProtected(fileName) || !matches(fileName, app.bundleID, app.name, row.byName))
                continue;
            found.append({entry, QString::fromUtf8(row.kind), Cleaner::size(entry)});
        }
    }
    return found;
}

void uninstall(const InstalledApp &app, const QList<Leftover> &leftovers, const Completion &completion,
               int quitWaitMs)
{
    // Both paths are cleaned before the comparison, so a trailing or doubled slash does not hide a
    // running copy.
    const QString bundle = QDir::cleanPath(QFileInfo(app.url).absoluteFilePath());
    bool asked = false;
    // Every process of the bundle: here each stands for the application or one of its helpers.
    for (const Workspace::RunningApplication &running : Workspace::runningApplications())
        if (QDir::cleanPath(running.bundlePath) == bundle)
            asked = Workspace::terminate(running) || asked;
    // The wait is a fixed pause and does not check whether the application has quit. The move goes
    // ahead either way.
    if (asked && quitWaitMs > 0)
        QThread::msleep(quitWaitMs);

    Outcome outcome;
    QStringList items;
    struct stat st;
    // lstat looks at a link itself, so a bundle that is a link to a missing target still counts as
    // present. When the bundle is gone, the leftovers are still moved, which lets a repeated
    // removal finish.
    if (::lstat(QFile::encodeName(app.url).constData(), &st) == 0)
        items << app.url;
    else
        outcome.gone << app.url;
    for (const Leftover &l : leftovers)
        items << l.url;
    QList<std::pair<QString, QString>> failures;
    for (const QString &item : items) {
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

    // Without an application object there is no event loop to queue on, so the completion runs
    // here, before this function returns.
    QCoreApplication *loop = QCoreApplication::instance();
    if (!loop) {
        completion(outcome);
        return;
    }
    // The lambda holds copies of the completion and the outcome, because it runs after this
    // function's own variables may be gone.
    QMetaObject::invokeMethod(loop, [completion, outcome] { completion(outcome); }, Qt::QueuedConnection);
}

} // namespace Uninstaller
