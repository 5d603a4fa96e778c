/*
 * Builds the game list by walking the two Applications folders and the Steam library, then laying
 * the caller's added entries on top. Everything meets in one table keyed by bundle path, so a path
 * appears once and the last source to insert it wins. Names, categories and ids come from each
 * bundle's information dictionary, with the file name as the fallback. The table has no order of
 * its own, so the list is sorted at the end.
 */
#include "Boost/GameLibrary.h"

#include "Platform/AppBundle.h"
#include "Platform/SystemRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// Used both to label launchers and to sort them last, so the two places must share this exact
// text.
const QString kLauncher = QStringLiteral("Launcher");

// The application bundles in `folder` and, down to `depth` more levels, in its
// subfolders; never inside a bundle. Hidden items are skipped.
QStringList apps(const QString &folder, int depth)
{
    QStringList found;
    const QFileInfoList items = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &item : items) {
        // Testing the suffix before descending is what keeps the walk out of bundles. With depth
        // 2, A/B/C.app under the root is found but A/B/C/D.app is not; the limit also ends any
        // loop made by folder links.
        if (item.suffix() == QLatin1String("app"))
            found << item.absoluteFilePath();
        else if (depth > 0 && item.isDir())
            found << apps(item.absoluteFilePath(), depth - 1);
    }
    return found;
}

std::optional<QString> textValue(const QVariantMap &info, const QString &key)
{
    const QVariant v = info.value(key);
    // A missing key gives an invalid variant, which fails this test too; numbers and other types
    // are not converted to text.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

QString fileBaseName(const QString &bundlePath)
{
    // Cuts only at the last dot: "Battle.net.app" becomes "Battle.net", which still matches the
    // launcher list, where cutting at the first dot would leave "Battle".
    return QFileInfo(bundlePath).completeBaseName();
}

// The entry of one bundle; `displayName` says whether its display name counts.
GameEntry makeEntry(const QString &bundlePath, const QString &source, bool displayName)
{
    GameEntry e;
    e.path = bundlePath;
    e.source = source;
    e.name = fileBaseName(bundlePath);
    // With no folder at the path there is no dictionary to read, so the entry keeps its file name
    // and has no bundle id.
    if (!QFileInfo(bundlePath).isDir())
        return e;
    const QVariantMap info = AppBundle::infoOf(bundlePath);
    std::optional<QString> name;
    if (displayName)
        name = textValue(info, QStringLiteral("CFBundleDisplayName"));
    // The order of preference is display name (if asked for), bundle name, then the file name set
    // above.
    if (!name)
        name = textValue(info, QStringLiteral("CFBundleName"));
    if (name)
        e.name = *name;
    e.bundleID = textValue(info, QStringLiteral("CFBundleIdentifier"));
    return e;
}

// Lower-cased so that the caller's search for "games" ignores case; empty when no category is
// declared.
QString category(const QString &bundlePath)
{
    const QVariantMap info = AppBundle::infoOf(bundlePath);
    return textValue(info, QStringLiteral("LSApplicationCategoryType")).value_or(QString()).toLower();
}

bool isLauncher(const QString &name)
{
    return std::any_of(GameLibrary::launchers.begin(), GameLibrary::launchers.end(),
                       [&](const QString &l) { return name.contains(l, Qt::CaseInsensitive); });
}

} // namespace

namespace GameLibrary {

// Each item matches anywhere in a name, so "Heroic" also covers "Heroic Games Launcher". A very
// short or common word added here would turn ordinary applications into launchers.
const QStringList launchers = {
    QStringLiteral("Steam"),         QStringLiteral("CrossOver"),      QStringLiteral("Whisky"),
    QStringLiteral("Heroic"),        QStringLiteral("Epic Games Launcher"), QStringLiteral("Battle.net"),
    QStringLiteral("GOG Galaxy"),    QStringLiteral("Riot Client"),    QStringLiteral("League of Legends"),
    QStringLiteral("Minecraft"),     QStringLiteral("Prism Launcher"), QStringLiteral("OpenEmu"),
    QStringLiteral("Porting Kit"),   QStringLiteral("Game Porting Toolkit"), QStringLiteral("Sikarugir"),
    QStringLiteral("Kegworks"),
};

QList<GameEntry> scan(const QList<GameEntry> &extra)
{
    QHash<QString, GameEntry> table;
    const QStringList roots = {SystemRoot::path(QStringLiteral("/Applications")),
                               SystemRoot::homePath(QStringLiteral("Applications"))};
    for (const QString &root : roots) {
        for (const QString &bundle : apps(root, 2)) {
            QString source;
            // The launcher test comes first, so a launcher that also declares a game category is
            // still listed as a launcher.
            if (isLauncher(fileBaseName(bundle)))
                source = kLauncher;
            else if (category(bundle).contains(QLatin1String("games")))
                source = QStringLiteral("Mac game");
            else
                continue;
            table.insert(bundle, makeEntry(bundle, source, true));
        }
    }
    const QString steam = SystemRoot::homePath(QStringLiteral("Library/Application Support/Steam/steamapps/common"));
    for (const QString &bundle : apps(steam, 2))
        table.insert(bundle, makeEntry(bundle, QStringLiteral("Steam"), true));
    for (const GameEntry &added : extra)
        if (QFileInfo::exists(added.path))
            table.insert(added.path, added);

    QList<GameEntry> games = table.values();
    std::sort(games.begin(), games.end(), [](const GameEntry &a, const GameEntry &b) {
        const bool la = a.source == kLauncher, lb = b.source == kLauncher;
        // When just one of the two is a launcher, a goes first exactly when b is the launcher.
        if (la != lb)
            return lb;
        const QString na = a.name.toLower(), nb = b.name.toLower();
        if (na != nb)
            return na < nb;
        // Paths are unique in the table, so this last tie-break gives the same order on every
        // scan.
        return a.path < b.path;
    });
    return games;
}

GameEntry entry(const QString &bundlePath)
{
    return makeEntry(bundlePath, QStringLiteral("Added"), false);
}

} // namespace GameLibrary
