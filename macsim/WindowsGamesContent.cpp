// What a player of Windows games has on the Mac: CrossOver with one bottle on
// every machine, Whisky with one on Apple silicon, and a few more tools (Heroic in
// the user's own Applications folder and the Game Porting Toolkit from Homebrew on
// the laptop, Porting Kit on the Intel Macs). The CrossOver Bottles folder also
// holds the .DS_Store Finder leaves behind.
#include "MacSim.h"
#include "SampleApp.h"

#include "Platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace MacSim;

namespace {

// The fields stay plain C strings so that the tools can be constants; makeTool turns them into
// QStrings.
struct Tool
{
    const char *folder; // below the root, or below the home folder with "~/"
    const char *name;
    const char *identifier;
    const char *version;
};

const Tool kCrossOver{"/Applications", "CrossOver", "com.codeweavers.CrossOver", "24.0.5"};
const Tool kWhisky{"/Applications", "Whisky", "com.isaacmarovitz.Whisky", "2.3.2"};
const Tool kHeroic{"~/Applications", "Heroic", "com.heroicgameslauncher.hgl", "2.15.2"};
const Tool kPortingKit{"/Applications", "Porting Kit", "edu.ufrj.vitormm.PortingKit", "6.1.2"};

// Written to the bottle as it stands. The text starts right after the opening delimiter, so the
// file begins with its section header and not with a blank line.
const char kCxBottleConf[] = R"([Bottle]
"Encoding" = "utf-8"
"MenuRoot" = "Windows Games/Steam"
"Template" = "win10_64"
"WindowsVersion" = "win10"
"Description" = "Steam and its games"

[EnvironmentVariables]
;; D3DMetal for DirectX 11 and 12 games
"CX_GRAPHICS_BACKEND" = "d3dmetal"
"WINEMSYNC" = "1"
"DXVK_HUD" = "fps"
"MTL_HUD_ENABLED" = "0"
"D3DM_ENABLE_METALFX" = "1"
)";

// Wine's own Program Files folders, which no player installed.
const QStringList kWineFolders = {"Common Files", "Internet Explorer", "Windows Media Player", "Windows NT"};

// The version travels in makeIn's extra keys, since the basic information dictionary has none.
void makeTool(const InitContext &ctx, const Tool &tool)
{
    SampleApp::makeIn(ctx, QString::fromUtf8(tool.folder), QString::fromUtf8(tool.name),
                      QString::fromUtf8(tool.identifier),
                      {{QStringLiteral("CFBundleShortVersionString"), QString::fromUtf8(tool.version)}});
}

// A name may hold several levels, as "users/crossover/Desktop" does, because mkpath creates
// missing parents; folders that already exist are left alone.
void makeFolders(const QString &base, const QStringList &names)
{
    for (const QString &n : names)
        QDir().mkpath(base + QLatin1Char('/') + n);
}

// Creates the parent folder first, since QFile does not, and replaces an earlier file's content.
// If the file can't be opened, it is skipped without an error.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A Wine drive: Wine's folders, Steam in Program Files (x86) and its games.
void makeDrive(const QString &driveC, const QStringList &programs, const QStringList &steamGames)
{
    makeFolders(driveC + QStringLiteral("/Program Files"), kWineFolders + programs);
    makeFolders(driveC + QStringLiteral("/Program Files (x86)"),
                QStringList{"Common Files", "Internet Explorer", "Microsoft", "Windows NT", "Steam"});
    // One folder for each game. With an empty list not even steamapps/common would be made,
    // because the loop creates parents only along with a child.
    makeFolders(driveC + QStringLiteral("/Program Files (x86)/Steam/steamapps/common"), steamGames);
    makeFolders(driveC, {"users/crossover/Desktop", "windows/system32"});
}

void crossOverBottle(const QString &home)
{
    const QString bottles = home + QStringLiteral("/Library/Application Support/CrossOver/Bottles");
    const QString bottle = bottles + QStringLiteral("/Steam");
    writeFile(bottle + QStringLiteral("/cxbottle.conf"), kCxBottleConf);
    // No extra programs here, so Program Files holds nothing but Wine's own folders; the games go
    // below Steam.
    makeDrive(bottle + QStringLiteral("/drive_c"), {}, {"Ashen Crown", "Drift Circuit", "Lanterns of Veil"});
    // The length must be given: the data begins with zero bytes, and without it QByteArray would
    // stop at the first one and the file would be empty. Four bytes from the escapes and four
    // letters make 8.
    writeFile(bottles + QStringLiteral("/.DS_Store"), QByteArray("\0\0\0\1Bud1", 8));
}

void whiskyBottle(const QString &home)
{
    // Taken from the tool's identifier, so the container folder and the application bundle can't
    // drift apart.
    const QString bottle = home + QStringLiteral("/Library/Containers/") + QString::fromUtf8(kWhisky.identifier)
                           + QStringLiteral("/Bottles/4C1E0B7A-93D2-4F6E-8A51-2D7C9E0F3B16");
    // The qint64 casts make each variant hold a 64-bit integer instead of an int.
    const QVariantMap version{{"major", qint64(1)}, {"minor", qint64(0)}, {"patch", qint64(0)}};
    const QVariantMap metadata{
        {"fileVersion", version},
        {"info", QVariantMap{{"name", QStringLiteral("Epic & Steam")}, {"pins", QVariantList{}},
                             {"blocklist", QVariantList{}}}},
        {"wineConfig", QVariantMap{{"wineVersion", QVariantMap{{"major", qint64(7)}, {"minor", qint64(7)},
                                                               {"patch", qint64(0)}}},
                                   {"windowsVersion", QStringLiteral("win10")},
                                   {"enhancedSync", QStringLiteral("msync")},
                                   {"avxEnabled", false},
                                   {"retinaMode", false}}},
        {"metalConfig", QVariantMap{{"metalHud", true}, {"metalTrace", false}, {"dxrEnabled", false}}},
        {"dxvkConfig", QVariantMap{{"dxvk", false}, {"dxvkAsync", true}, {"dxvkHud", QStringLiteral("fps")}}},
    };
    // Must precede the property list, which goes straight into this folder; makeDrive would create
    // it too, but only afterwards.
    QDir().mkpath(bottle);
    Plist::writeFile(bottle + QStringLiteral("/Metadata.plist"), metadata);
    makeDrive(bottle + QStringLiteral("/drive_c"), {"Epic Games"},
              {"Bramble Keep", "Cinder Road", "Ember Tactics", "Frostline", "Glass Harbor", "Iron Vale",
               "Juniper Run", "Kestrel Wing", "Moss & Mortar", "Quiet Orbit"});
}

void layout(const InitContext &ctx)
{
    const QString home = ctx.root + QStringLiteral("/Users/") + ctx.machine.value(QStringLiteral("user")).toString();
    makeTool(ctx, kCrossOver);
    crossOverBottle(home);
    // Each machine gets exactly one of Whisky and Porting Kit, and only Whisky comes with a
    // bottle.
    if (ctx.machine.value(QStringLiteral("appleSilicon")).toBool()) {
        makeTool(ctx, kWhisky);
        whiskyBottle(home);
    } else {
        makeTool(ctx, kPortingKit);
    }
    // Tests the machine's name, not its "laptop" value, so a laptop under another name gets
    // neither Heroic nor the toolkit folder.
    if (ctx.machineName == QLatin1String("laptop")) {
        makeTool(ctx, kHeroic);
        QDir().mkpath(ctx.root + QStringLiteral("/opt/homebrew/opt/game-porting-toolkit/bin"));
    }
}

} // namespace

MACSIM_LAYOUT(layout);
