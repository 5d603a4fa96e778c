/*
 * Looks through the disk for tools that run Windows games and for the bottles two of them keep.
 * Tools come from a fixed table: each row's app names are searched for in the Applications
 * folders, and the bundle found supplies the version. Bottles come from listing one folder per
 * app; each subfolder becomes a bottle, its settings filtered from a text file for CrossOver and a
 * property list for Whisky, its programs read from the folders below drive_c. The Whisky bottles
 * depend on the app search too, because the app's bundle identifier names the folder that holds
 * them. Apart from constant tables nothing is kept between calls.
 */
#include "Boost/WindowsGames.h"

#include "Platform/AppBundle.h"
#include "Platform/Plist.h"
#include "Platform/RegularFile.h"
#include "Platform/SystemRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

// A bottle's settings file is a few kilobytes of text.
constexpr qsizetype kConfLimit = 1 << 20;

// One row of the tool table; a tool that has gone by several app names lists them all, in search
// order.
struct ToolRow
{
    const char *id;
    QStringList apps; // the first one names the tool
    const char *note;
};

// The row order is the order in which tools() returns the tools. The table is built on the first
// call and shared afterwards.
const QList<ToolRow> &toolRows()
{
    static const QList<ToolRow> rows = {
        {"crossover", {QStringLiteral("CrossOver")},
         "Paid, best supported. Bottles with D3DMetal (Apple's DirectX 11/12 layer) and DXVK."},
        {"whisky", {QStringLiteral("Whisky")},
         "Free, built on Apple's Game Porting Toolkit. No longer actively developed."},
        {"heroic", {QStringLiteral("Heroic")},
         "Free launcher for Epic, GOG and Amazon games; uses Wine or CrossOver."},
        {"sikarugir", {QStringLiteral("Sikarugir"), QStringLiteral("Kegworks"), QStringLiteral("Wineskin Winery")},
         "Free wrapper maker: one app per game."},
        {"porting-kit", {QStringLiteral("Porting Kit")}, "Free, ready-made wrappers for many games."},
        {"steam", {QStringLiteral("Steam")},
         "Native Mac games, and the Windows client inside a bottle for Windows-only ones."},
    };
    return rows;
}

// Tried in this order, and the first path that exists becomes the toolkit's path.
const QStringList kToolkitPaths = {
    QStringLiteral("/usr/local/opt/game-porting-toolkit"),
    QStringLiteral("/opt/homebrew/opt/game-porting-toolkit"),
    QStringLiteral("/Applications/Game Porting Toolkit.app"),
};

// CrossOver keys kept: these names exactly, or containing one of the words (upper case).
const QStringList kCrossOverNames = {QStringLiteral("WINDOWSVERSION"), QStringLiteral("BOTTLETEMPLATE"),
                                     QStringLiteral("TEMPLATE")};
// Matched anywhere in the key, so a key such as "WINEMSYNC" is kept because it contains "MSYNC".
const QStringList kCrossOverWords = {QStringLiteral("D3DMETAL"), QStringLiteral("DXVK"), QStringLiteral("MSYNC"),
                                     QStringLiteral("ESYNC"), QStringLiteral("METALFX"), QStringLiteral("HUD"),
                                     QStringLiteral("BACKEND")};
// Whisky keys kept: a key's own last part containing one of the words (lower case).
const QStringList kWhiskyWords = {
    QStringLiteral("windowsversion"), QStringLiteral("dxvk"),       QStringLiteral("dxvkasync"),
    QStringLiteral("metalhud"),       QStringLiteral("enhancedsync"), QStringLiteral("msync"),
    QStringLiteral("esync"),          QStringLiteral("metaltrace"), QStringLiteral("dxvkhud"),
    QStringLiteral("avxenabled"),     QStringLiteral("retinamode"),
};
// What Wine itself puts in Program Files.
const QSet<QString> kSkippedPrograms = {
    QStringLiteral("Common Files"), QStringLiteral("Internet Explorer"), QStringLiteral("Windows Media Player"),
    QStringLiteral("Windows NT"),   QStringLiteral("Microsoft.NET"),     QStringLiteral("WindowsPowerShell"),
    QStringLiteral("Microsoft"),
};

// The comparison is case-sensitive, so callers first bring the text to the case of their word
// list: upper for CrossOver, lower for Whisky.
bool containsAny(const QString &text, const QStringList &words)
{
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return text.contains(w); });
}

// The visible folders in `folder`, by name; nothing when it cannot be listed.
QFileInfoList folders(const QString &folder)
{
    // Without QDir::Hidden in the filter, folders whose name starts with a dot are left out. A
    // link to a folder still counts as a folder.
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList folderNames(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &f : folders(folder))
        names << f.fileName();
    return names;
}

// The first of the applications that exists in /Applications or the user's own
// Applications folder; each name is looked for in both before the next.
std::optional<QString> findApp(const QStringList &names)
{
    for (const QString &name : names) {
        const QString bundle = name + QStringLiteral(".app");
        // Both candidates go through SystemRoot, as do the other fixed locations in this file, so
        // none is used as a bare path.
        for (const QString &candidate : {SystemRoot::path(QStringLiteral("/Applications/") + bundle),
                                         SystemRoot::homePath(QStringLiteral("Applications/") + bundle)}) {
            if (QFileInfo::exists(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

std::optional<QString> textOf(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    // QVariant would turn a number into text; checking the type first makes a value that is not a
    // string count as absent, just like a missing key.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// Strips any of the given characters from both ends and leaves those inside alone. Text made only
// of them comes out empty, since start then meets end.
QString trimmed(QString text, const QString &chars)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && chars.contains(text[start]))
        ++start;
    while (end > start && chars.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The kept settings of a cxbottle.conf: lines of the form "Key" = "Value".
QList<WineBottle::Setting> crossOverSettings(const QString &conf)
{
    QList<WineBottle::Setting> settings;
    const RegularFile::Contents file = RegularFile::read(conf, kConfLimit);
    // A settings file that cannot be read leaves the bottle in the list, only without settings.
    if (!file)
        return settings;
    const QString text = QString::fromUtf8(file.bytes);
    const QString quotesAndSpaces = QStringLiteral("\" ");
    for (const QString &raw : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = trimmed(raw, QStringLiteral(" \t"));
        // The first equals sign divides the line, so a value may contain further ones. Lines not
        // starting with a quote, such as section headers and comments, are passed over.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1Char('"')) || equals < 0)
            continue;
        // The line "WINEMSYNC" = "1", quotes included, gives the key WINEMSYNC and the value 1.
        // Matching uses the upper-case copy, while the stored key keeps its spelling.
        const QString key = trimmed(line.left(equals), quotesAndSpaces);
        const QString upper = key.toUpper();
        if (kCrossOverNames.contains(upper) || containsAny(upper, kCrossOverWords))
            settings.append({key, trimmed(line.mid(equals + 1), quotesAndSpaces)});
    }
    return settings;
}

// A property-list value as text: truth values as 1 or 0, numbers in decimal.
QString valueText(const QVariant &value)
{
    // Calls itself for the elements of lists and dictionaries, so nested values come out as one
    // line of text. Types without a case fall to QVariant's own conversion, which gives an empty
    // string where there is none.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // The shortest form that reads back as the same number: 0.1 stays 0.1 instead of gaining
        // trailing digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        // Converted to UTC first, because the +0000 in the format is fixed text and would be
        // untrue for a local time.
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        // The two bytes 01 and ff become {length = 2, bytes = 0x01ff}.
        return QStringLiteral("{length = %1, bytes = 0x%2}").arg(data.size()).arg(QString::fromLatin1(data.toHex()));
    }
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant &item : value.toList())
            items << valueText(item);
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case QMetaType::QVariantMap: {
        QStringList pairs;
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so the same dictionary gives the same text each time.
        for (auto it = map.begin(); it != map.end(); ++it)
            pairs << it.key() + QStringLiteral(" = ") + valueText(it.value());
        return QLatin1Char('{') + pairs.join(QStringLiteral("; ")) + QLatin1Char('}');
    }
    default:
        return value.toString();
    }
}

// Appends the kept values of a Whisky dictionary, nested dictionaries as dotted
// keys, in key order. Only a key's own part decides, never its prefix.
void flatten(const QVariantMap &map, const QString &prefix, QList<WineBottle::Setting> &into)
{
    // A dictionary "a" holding "dxvk" = true and "other" = 5 yields one setting, "a.dxvk" with the
    // value 1. A dictionary whose own name matches is still only descended into, and its members
    // must match by themselves.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().typeId() == QMetaType::QVariantMap)
            flatten(it.value().toMap(), prefix + it.key() + QLatin1Char('.'), into);
        else if (containsAny(it.key().toLower(), kWhiskyWords))
            into.append({prefix + it.key(), valueText(it.value())});
    }
}

// Programs of a bottle: what Program Files holds apart from Wine's own folders,
// and the games of its Steam library; once each, sorted.
QStringList programs(const QString &driveC)
{
    // A missing folder lists as empty, so a bottle without a Steam library or without one of the
    // two program folders needs no special case.
    QStringList names;
    for (const QString &folder : {QStringLiteral("Program Files"), QStringLiteral("Program Files (x86)")}) {
        for (const QString &name : folderNames(driveC + QLatin1Char('/') + folder))
            if (!kSkippedPrograms.contains(name))
                names << name;
    }
    // The skip list is not applied to these: they are game folders, not what Wine puts in place.
    names << folderNames(driveC + QStringLiteral("/Program Files (x86)/Steam/steamapps/common"));
    // A program with a folder in both Program Files trees would otherwise appear twice.
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

QList<WineBottle> crossOverBottles()
{
    QList<WineBottle> bottles;
    for (const QFileInfo &entry : folders(SystemRoot::homePath(QStringLiteral("Library/Application Support/CrossOver/Bottles")))) {
        WineBottle b;
        // The prefix keeps a CrossOver and a Whisky bottle with the same folder name apart, as the
        // id is a bottle's identity.
        b.id = QStringLiteral("cx-") + entry.fileName();
        b.name = entry.fileName();
        b.app = QStringLiteral("CrossOver");
        b.path = entry.absoluteFilePath();
        b.settings = crossOverSettings(b.path + QStringLiteral("/cxbottle.conf"));
        b.programs = programs(b.path + QStringLiteral("/drive_c"));
        bottles.append(b);
    }
    return bottles;
}

// Whisky keeps its bottles in its sandbox container, named by its bundle
// identifier; without the app or an identifier that names a folder there is none.
std::optional<QString> whiskyContainer()
{
    const std::optional<QString> app = findApp({QStringLiteral("Whisky")});
    if (!app)
        return std::nullopt;
    const QString identifier = textOf(AppBundle::infoOf(*app), QStringLiteral("CFBundleIdentifier")).value_or(QString());
    // The identifier comes from a file and is about to become one path component. A slash or a dot
    // name would lead to some other folder, and an empty one to Containers itself.
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')) || identifier == QLatin1String(".")
        || identifier == QLatin1String(".."))
        return std::nullopt;
    return SystemRoot::homePath(QStringLiteral("Library/Containers/") + identifier);
}

QList<WineBottle> whiskyBottles()
{
    QList<WineBottle> bottles;
    const std::optional<QString> container = whiskyContainer();
    if (!container)
        return bottles;
    for (const QFileInfo &entry : folders(*container + QStringLiteral("/Bottles"))) {
        WineBottle b;
        b.id = QStringLiteral("wk-") + entry.fileName();
        b.app = QStringLiteral("Whisky");
        b.path = entry.absoluteFilePath();
        const std::optional<QVariant> plist = Plist::readFile(b.path + QStringLiteral("/Metadata.plist"));
        // A missing, unreadable or oddly shaped property list becomes an empty map, so the bottle
        // is still listed, without settings and under its folder name.
        const QVariantMap metadata = plist && plist->typeId() == QMetaType::QVariantMap ? plist->toMap() : QVariantMap();
        flatten(metadata, QString(), b.settings);
        const QVariant info = metadata.value(QStringLiteral("info"));
        // The display name sits in the nested "info" dictionary. The folder name stands in when
        // that dictionary or a text "name" in it is absent.
        b.name = info.typeId() == QMetaType::QVariantMap
                     ? textOf(info.toMap(), QStringLiteral("name")).value_or(entry.fileName())
                     : entry.fileName();
        b.programs = programs(b.path + QStringLiteral("/drive_c"));
        bottles.append(b);
    }
    return bottles;
}

} // namespace

namespace WindowsGames {

// A list of names for display; bottles() does not filter its programs by it.
const QStringList blockedByAntiCheat = {
    QStringLiteral("Valorant"),
    QStringLiteral("League of Legends (Vanguard)"),
    QStringLiteral("Fortnite"),
    QStringLiteral("Apex Legends"),
    QStringLiteral("PUBG: Battlegrounds"),
    QStringLiteral("Call of Duty: Warzone / Black Ops"),
    QStringLiteral("Rainbow Six Siege"),
    QStringLiteral("Destiny 2"),
    QStringLiteral("EA FC (Javelin)"),
    QStringLiteral("GTA Online (BattlEye)"),
};

QList<CompatTool> tools()
{
    QList<CompatTool> tools;
    for (const ToolRow &row : toolRows()) {
        CompatTool t;
        t.id = QString::fromLatin1(row.id);
        // The name is the row's first even when a later one was found: with only Kegworks
        // installed, the tool is called Sikarugir and its path leads to Kegworks.app.
        t.name = row.apps.first();
        t.note = QString::fromUtf8(row.note);
        t.path = findApp(row.apps);
        // The version stays empty for a tool that is not installed or whose bundle gives no
        // version text.
        if (t.path)
            t.version = textOf(AppBundle::infoOf(*t.path), QStringLiteral("CFBundleShortVersionString"));
        t.installed = t.path.has_value();
        tools.append(t);
    }
    // The toolkit is handled apart from the table because it is found by fixed paths, two of which
    // are not app bundles. No version is read for it.
    CompatTool kit;
    kit.id = QStringLiteral("gptk");
    kit.name = QStringLiteral("Game Porting Toolkit");
    kit.note = QStringLiteral("Apple's developer kit (D3DMetal). CrossOver and Whisky already include its translation layer.");
    for (const QString &p : kToolkitPaths) {
        if (QFileInfo::exists(SystemRoot::path(p))) {
            kit.path = SystemRoot::path(p);
            break;
        }
    }
    kit.installed = kit.path.has_value();
    tools.append(kit);
    return tools;
}

QList<WineBottle> bottles()
{
    // The order is fixed here. An app without bottles adds an empty list and does not affect the
    // other.
    return crossOverBottles() + whiskyBottles();
}

} // namespace WindowsGames
