// What a Mac in use holds for the cleaner and the uninstaller: caches and logs of
// the applications (Apple's among them), an old installer image and package in
// Downloads next to a fresh one, Steam's shader cache, Xcode's build folders on the
// desktops, a few more applications (one in a vendor folder, one in the user's
// Applications folder, two with icons), the Library files each left behind, the
// leftovers of an application that is gone, and Spotlight's last-used dates.
#include "MacSim.h"

#include "Platform/Plist.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

using namespace MacSim;

namespace {

// A decimal kilobyte, the unit in which macOS shows file sizes.
constexpr qint64 kKB = 1000;
// One day in seconds, the unit of put()'s age argument.
constexpr qint64 kDay = 86400;
// Files are written at this share of the sizes below: every test lays out a
// fresh Mac, so the content stays a few megabytes.
constexpr double kScale = 0.3;

// A file of about `size` bytes (scaled), last modified `ageSeconds` ago.
void put(const QString &path, qint64 size, qint64 ageSeconds = 0)
{
    // Scaling happens here and nowhere else, so callers pass full sizes: 640 * kKB is written as
    // about 192,000 bytes.
    const qint64 bytes = qint64(size * kScale);
    // QFile creates the file but not its folders, so the parents have to be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    // The text is 25 bytes long, so a chunk holds 50,000. It is static and therefore built once
    // for the many calls. A file of 192,000 bytes takes three whole chunks and a last one cut to
    // 42,000 by qMin.
    static const QByteArray chunk = QByteArray("zorvek simulated content ").repeated(2000);
    for (qint64 left = bytes; left > 0; left -= chunk.size())
        f.write(chunk.constData(), qMin<qint64>(left, chunk.size()));
    // Buffered data written after the time is set would move the modification time back to now, so
    // the flush comes first.
    f.flush();
    // An age of zero leaves the time at the moment of writing. The file must still be open for
    // setFileTime to work.
    if (ageSeconds > 0)
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
}

enum class Glyph { pixels, orbit };

// A 256-pixel icon: a rounded tile in two colours with a white glyph.
QByteArray iconPng(QColor top, QColor bottom, Glyph glyph)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the margin and corners around the tile need this
    // fill.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from 16 to 240, the top and bottom of the tile, so the two colours land
    // exactly on its edges.
    QLinearGradient fill(0, 16, 0, 240);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(16, 16, 224, 224), 52, 52);
    p.fillPath(tile, fill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    if (glyph == Glyph::pixels) {
        // A diamond of pixels.
        const int cells[][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}};
        // Cells are 36 wide and 40 apart, which leaves gaps of 4. The three columns span 70 to
        // 186, centred on 128, the middle of the icon.
        for (const auto &c : cells)
            p.drawRoundedRect(QRectF(70 + c[0] * 40, 70 + c[1] * 40, 36, 36), 6, 6);
    } else {
        // Pen and brush change roles for the ring, which is stroked and not filled, then change
        // back for the two dots.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 235), 14));
        p.drawEllipse(QPointF(128, 128), 62, 62);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 245));
        // This dot lies 44 right of and 44 above the centre, a distance of about 62, which puts it
        // on the ring of radius 62.
        p.drawEllipse(QPointF(172, 84), 22, 22);
        p.drawEllipse(QPointF(128, 128), 24, 24);
    }
    // Painting has to be finished before the image is encoded.
    p.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    // A buffer has no file name from which Qt could infer the format, so it is named here.
    image.save(&out, "PNG");
    return png;
}

// An .icns file with one 256-pixel PNG image ("ic08").
void writeIcns(const QString &path, const QByteArray &png)
{
    // The icns format stores its lengths as big-endian 32-bit numbers, whatever the byte order of
    // the host.
    const auto word = [](quint32 v) {
        QByteArray b(4, 0);
        qToBigEndian(v, b.data());
        return b;
    };
    // Both lengths include their own headers. A PNG of 1000 bytes gives an entry of 1008 (type and
    // length take 8) and a file of 1016 (another 8 for the outer header).
    QByteArray icns = QByteArray("icns") + word(quint32(16 + png.size())) + QByteArray("ic08")
                      + word(quint32(8 + png.size())) + png;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(icns);
}

struct App
{
    QString bundle; // absolute
    QString name;
    QString identifier;
    QString version;
    // Without a value the bundle gets neither an icon file nor the key that names one.
    std::optional<QByteArray> icon;
};

// Builds the bundle around one name: CFBundleExecutable must equal the file name of the stub
// copied into Contents/MacOS, or the bundle would point at a program that is not there. The MacOS
// folder is made first because QFile::copy does not create it.
void makeApp(const App &app, const QString &stub)
{
    QDir().mkpath(app.bundle + QStringLiteral("/Contents/MacOS"));
    QVariantMap info{{QStringLiteral("CFBundleName"), app.name},
                     {QStringLiteral("CFBundleExecutable"), app.name},
                     {QStringLiteral("CFBundleIdentifier"), app.identifier},
                     {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")},
                     {QStringLiteral("CFBundleShortVersionString"), app.version}};
    if (app.icon) {
        // The value leaves out the extension, which macOS allows; the file itself must be called
        // AppIcon.icns.
        info.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon"));
        writeIcns(app.bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"), *app.icon);
    }
    Plist::writeFile(app.bundle + QStringLiteral("/Contents/Info.plist"), info);
    // QFile::copy does not replace an existing file, so a stub from an earlier layout in the same
    // root would stay.
    QFile::copy(stub, app.bundle + QStringLiteral("/Contents/MacOS/") + app.name);
    // Frameworks and resources, so that the bundle weighs something.
    put(app.bundle + QStringLiteral("/Contents/Frameworks/") + app.name + QStringLiteral(" Core.dylib"), 640 * kKB);
    put(app.bundle + QStringLiteral("/Contents/Resources/Assets.car"), 380 * kKB);
}

// Writes a property list at the path given, creating its folder first. The launch agent below goes
// through here too.
void preferences(const QString &path, const QVariantMap &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Plist::writeFile(path, values);
}

// Fills the root with bundles, Library files and downloads, then records the last-used dates. The
// parts are linked by text alone: the Library paths repeat the names and identifiers given in the
// list of applications, so a change to one of those must be repeated in the paths and in the date
// keys.
void layout(const InitContext &ctx)
{
    const QString user = ctx.machine.value(QStringLiteral("user")).toString();
    const QString home = ctx.root + QStringLiteral("/Users/") + user;
    const QString lib = home + QStringLiteral("/Library");
    // The link /proc/self/exe leads to the running program, so the stub is looked up in that
    // program's own folder and not in the current directory. This relies on a Linux host.
    const QString stub = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()
                         + QStringLiteral("/macsim-app");

    // Applications of this layout.
    const QList<App> apps = {
        {ctx.root + QStringLiteral("/Applications/Pixel Forge.app"), QStringLiteral("Pixel Forge"),
         QStringLiteral("net.brightpixel.forge"), QStringLiteral("1.12.0"),
         iconPng(QColor(0xFF, 0x8A, 0x3D), QColor(0xC2, 0x3B, 0x8E), Glyph::pixels)},
        {ctx.root + QStringLiteral("/Applications/Orbit Labs/Orbit Chat.app"), QStringLiteral("Orbit Chat"),
         QStringLiteral("io.orbitlabs.chat"), QStringLiteral("5.14.2"),
         iconPng(QColor(0x4F, 0xB3, 0xFF), QColor(0x2A, 0x3F, 0xC9), Glyph::orbit)},
        {home + QStringLiteral("/Applications/Caf\u00E9 Lumi\u00E8re.app"), QStringLiteral("Caf\u00E9 Lumi\u00E8re"),
         QStringLiteral("fr.lumiere.cafe"), QStringLiteral("2.0"), std::nullopt},
    };
    for (const App &app : apps)
        makeApp(app, stub);

    // What the installed applications keep in the Library.
    put(lib + QStringLiteral("/Application Support/Pixel Forge/Brushes/Default.brushset"), 210 * kKB);
    put(lib + QStringLiteral("/Application Support/Pixel Forge/Recent.db"), 48 * kKB);
    // Folder names follow two schemes: Application Support and Logs use the application's name,
    // whereas Caches, Preferences, HTTPStorages and Saved Application State use its identifier.
    // Finding the files of one application takes both.
    put(lib + QStringLiteral("/Caches/net.brightpixel.forge/Cache.db"), 520 * kKB);
    put(lib + QStringLiteral("/Caches/net.brightpixel.forge/Thumbnails/canvas-1.png"), 96 * kKB);
    preferences(lib + QStringLiteral("/Preferences/net.brightpixel.forge.plist"),
                {{QStringLiteral("lastCanvasSize"), QStringLiteral("2048x2048")}, {QStringLiteral("showRulers"), true}});
    put(lib + QStringLiteral("/Saved Application State/net.brightpixel.forge.savedState/windows.plist"), 6 * kKB);
    put(lib + QStringLiteral("/HTTPStorages/net.brightpixel.forge/httpstorages.sqlite"), 24 * kKB);
    put(lib + QStringLiteral("/Logs/Pixel Forge/render.log"), 130 * kKB);

    put(lib + QStringLiteral("/Application Support/Orbit Chat/IndexedDB/messages.leveldb"), 340 * kKB);
    put(lib + QStringLiteral("/Caches/io.orbitlabs.chat/Cache_Data/data_1"), 610 * kKB);
    // The suffix after the identifier means that a search for the exact folder name misses this
    // one.
    put(lib + QStringLiteral("/Caches/io.orbitlabs.chat.ShipIt/update.zip"), 450 * kKB);
    preferences(lib + QStringLiteral("/Preferences/io.orbitlabs.chat.plist"),
                {{QStringLiteral("launchAtLogin"), true}});
    // Group containers put a team prefix before the identifier, so here the identifier is not at
    // the start of the name.
    put(lib + QStringLiteral("/Group Containers/4XQ9K2M7LP.io.orbitlabs.chat/shared.db"), 32 * kKB);
    // The label equals the file name without its extension, as is usual for launchd. The program
    // is given as a macOS path without the simulated root, and the interval of 14400 seconds is
    // four hours.
    preferences(lib + QStringLiteral("/LaunchAgents/io.orbitlabs.chat.updater.plist"),
                {{QStringLiteral("Label"), QStringLiteral("io.orbitlabs.chat.updater")},
                 {QStringLiteral("ProgramArguments"),
                  QVariantList{QStringLiteral("/Applications/Orbit Labs/Orbit Chat.app/Contents/MacOS/Orbit Chat"),
                               QStringLiteral("--update")}},
                 {QStringLiteral("StartInterval"), qint64(14400)}});
    put(lib + QStringLiteral("/Cookies/io.orbitlabs.chat.binarycookies"), 8 * kKB);
    put(lib + QStringLiteral("/Logs/Orbit Chat/main.log"), 75 * kKB);

    // The list above has no bundle for this identifier or for the Notes Pad and Steam ones below;
    // this function adds just their Library files.
    preferences(lib + QStringLiteral("/Preferences/com.lanternworks.starcourier.plist"),
                {{QStringLiteral("resolution"), QStringLiteral("2560x1600")}, {QStringLiteral("vsync"), false}});
    put(lib + QStringLiteral("/Caches/com.lanternworks.starcourier/shaders.bin"), 280 * kKB);
    put(lib + QStringLiteral("/Saved Application State/com.lanternworks.starcourier.savedState/windows.plist"),
        4 * kKB);
    preferences(lib + QStringLiteral("/Preferences/com.example.notespad.plist"),
                {{QStringLiteral("fontSize"), qint64(14)}});
    // A sandboxed application keeps its data under Containers, in a folder named after its
    // identifier, and not in Application Support.
    put(lib + QStringLiteral("/Containers/com.example.notespad/Data/Documents/Notes.sqlite"), 64 * kKB);
    put(lib + QStringLiteral("/Caches/com.valvesoftware.steam/appcache/httpcache/3f/2a"), 420 * kKB);
    put(lib + QStringLiteral("/Logs/Steam/bootstrap_log.txt"), 90 * kKB);
    put(lib + QStringLiteral("/Logs/Steam/content_log.txt"), 44 * kKB);

    // An application removed long ago: only its files remain.
    put(lib + QStringLiteral("/Application Support/Glint Recorder/Presets/default.json"), 12 * kKB);
    put(lib + QStringLiteral("/Caches/io.glint.recorder/frames.cache"), 390 * kKB);
    // This identifier has no bundle in the list and no last-used date below, which is what makes
    // its files leftovers.
    preferences(lib + QStringLiteral("/Preferences/io.glint.recorder.plist"), {{QStringLiteral("fps"), qint64(60)}});
    put(lib + QStringLiteral("/Logs/Glint Recorder/capture.log"), 58 * kKB);

    // Apple's caches, which the cleaner leaves alone.
    put(lib + QStringLiteral("/Caches/com.apple.Safari/Cache.db"), 300 * kKB);
    put(lib + QStringLiteral("/Caches/com.apple.nsurlsessiond/Downloads/state.plist"), 12 * kKB);

    // Downloads: old installers, a fresh one and a document.
    put(home + QStringLiteral("/Downloads/Pixel Forge 1.12.0.dmg"), 940 * kKB, 24 * kDay);
    put(home + QStringLiteral("/Downloads/OrbitChat-5.14.2.pkg"), 520 * kKB, 9 * kDay);
    put(home + QStringLiteral("/Downloads/TinyFarm-1.4.dmg"), 610 * kKB, kDay);
    // Older than the three installers, yet a document: choosing by age alone would take it along
    // with them.
    put(home + QStringLiteral("/Downloads/Star Courier manual.pdf"), 180 * kKB, 30 * kDay);

    // Steam's compiled shaders of two games.
    const QString shaders = lib + QStringLiteral("/Application Support/Steam/steamapps/shadercache");
    // The first folder below shadercache is a number for the game, and the cache formats beneath
    // it differ between the two.
    put(shaders + QStringLiteral("/1172470/fozpipelinesv6/steamapp_pipeline_cache.foz"), 720 * kKB);
    put(shaders + QStringLiteral("/2379780/DXVK_state_cache/Hollow Depths.dxvk-cache"), 310 * kKB);

    // Xcode's build folders on the desktops, where the user also writes code.
    const QString xcode = lib + QStringLiteral("/Developer/Xcode");
    // The names are compared as text and must match those in Machines; the two laptops get no
    // Xcode files.
    if (ctx.machineName == QLatin1String("silicon-desktop") || ctx.machineName == QLatin1String("intel-desktop")) {
        put(xcode + QStringLiteral("/DerivedData/StarCourierMod-dkfjqwuehrtx/Build/Intermediates.noindex/a.o"),
            860 * kKB);
        // Unlike the project folder beside it, the module cache has no project name or hash in its
        // name.
        put(xcode + QStringLiteral("/DerivedData/ModuleCache.noindex/Swift.swiftmodule"), 240 * kKB);
    }
    // The largest size passed to put(), about 360,000 bytes once scaled.
    if (ctx.machineName == QLatin1String("silicon-desktop"))
        put(xcode + QStringLiteral("/iOS DeviceSupport/17.5 (21F79)/Symbols/dyld_shared_cache"), 1200 * kKB);

    // When each application was last opened.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Every date counts back from the same moment and is stored as UTC ISO text, so the gaps
    // between them are exact.
    const auto ago = [&](qint64 seconds) { return now.addSecs(-seconds).toString(Qt::ISODate); };
    // The keys are macOS paths without the simulated root. Café Lumière has no entry, which leaves
    // one installed application without a date.
    const QJsonObject lastUsed{
        {QStringLiteral("/Applications/Steam.app"), ago(3 * 3600)},
        {QStringLiteral("/Applications/Star Courier.app"), ago(kDay + 5 * 3600)},
        {QStringLiteral("/Applications/Pixel Forge.app"), ago(2 * kDay + 3600)},
        {QStringLiteral("/Applications/Orbit Labs/Orbit Chat.app"), ago(40 * 60)},
        {QStringLiteral("/Applications/Notes Pad.app"), ago(23 * kDay)},
        {QStringLiteral("/Applications/Games/Tiny Farm.app"), ago(130 * kDay)},
    };
    // Merges under the state file's lock: dates of other applications stay, and those with the
    // same path are replaced. If there is no lastUsed yet, the value reads as an empty object.
    updateState(ctx.root, QStringLiteral("spotlight"), [&](QJsonObject &state) {
        QJsonObject dates = state.value(QStringLiteral("lastUsed")).toObject();
        for (auto it = lastUsed.begin(); it != lastUsed.end(); ++it)
            dates.insert(it.key(), it.value());
        // The object taken out above is a copy, so the new dates reach the state through this
        // insert.
        state.insert(QStringLiteral("lastUsed"), dates);
    });
}

} // namespace

// Registers the function through a static object that no other code refers to, so this source must
// be linked in directly; from a static library the linker could drop it.
MACSIM_LAYOUT(layout);
