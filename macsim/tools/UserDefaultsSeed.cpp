// The user defaults a Mac in use already holds: a Dock with pinned apps and a hot
// corner, a few global settings, and the system's update preferences. The tweaks
// then meet stored values of every type, not only missing keys.
// The program's own preferences point the maker's services at a closed loopback
// port: a simulated Mac is offline from the maker, and tests serve their own.
#include "MacSim.h"

#include "Platform/Plist.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>

using namespace MacSim;

namespace {

QVariantMap dockTile(const QString &label, const QString &bundle, const QString &path)
{
    return QVariantMap{
        {"GUID", qint64(qHash(label) & 0x7fffffff)},
        {"tile-type", "file-tile"},
        {"tile-data", QVariantMap{{"bundle-identifier", bundle},
                                  {"file-label", label},
                                  {"file-type", qint64(41)},
                                  {"file-data", QVariantMap{{"_CFURLString", "file://" + path + "/"},
                                                            {"_CFURLStringType", qint64(15)}}}}},
    };
}

// `file` must contain a slash, since the text before the last one is taken as the folder.
void write(const QString &file, const QVariantMap &values)
{
    // mkpath makes all missing parents and accepts a folder that exists, so several files can go
    // to one folder in any order.
    QDir().mkpath(file.left(file.lastIndexOf(QLatin1Char('/'))));
    Plist::writeFile(file, values);
}

// Every path starts with ctx.root, which keeps the writes inside the simulated Mac. The machine
// description must already hold the user's name, because the home folder is built from it.
void layout(const InitContext &ctx)
{
    const QString prefs = ctx.root + QStringLiteral("/Users/") + ctx.machine.value(QStringLiteral("user")).toString()
                          + QStringLiteral("/Library/Preferences/");
    // A fixed moment in UTC gives the same stored date whatever the clock or time zone of the
    // computer that lays out the Mac.
    const QDateTime checked(QDate(2024, 8, 14), QTime(9, 12, 40), QTimeZone::utc());

    write(prefs + QStringLiteral("com.apple.dock.plist"),
          QVariantMap{{"autohide", false},
                      {"tilesize", qint64(48)},
                      {"orientation", "bottom"},
                      {"mineffect", "genie"},
                      {"show-recents", true},
                      {"wvous-br-corner", qint64(14)},
                      {"wvous-br-modifier", qint64(0)},
                      {"mod-count", qint64(27)},
                      {"persistent-apps",
                       QVariantList{dockTile("Safari", "com.apple.Safari", "/Applications/Safari.app"),
                                    dockTile("Steam", "com.valvesoftware.steam", "/Applications/Steam.app"),
                                    dockTile("Discord", "com.hnc.Discord", "/Applications/Discord.app")}},
                      {"recent-apps", QVariantList{}}});
    // The two scaling values are the only fractions seeded. Both are exact in binary (7/8 and
    // 3/2), so reading them back brings no rounding.
    write(prefs + QStringLiteral(".GlobalPreferences.plist"),
          QVariantMap{{"AppleLanguages", QVariantList{"en-US"}},
                      {"AppleLocale", "en_US"},
                      {"AppleInterfaceStyle", "Dark"},
                      {"AppleShowAllExtensions", false},
                      {"KeyRepeat", qint64(6)},
                      {"InitialKeyRepeat", qint64(25)},
                      {"com.apple.mouse.scaling", 0.875},
                      {"com.apple.trackpad.scaling", 1.5},
                      {"NSAutomaticSpellingCorrectionEnabled", true}});
    write(prefs + QStringLiteral("com.apple.finder.plist"),
          QVariantMap{{"FXPreferredViewStyle", "icnv"}, {"ShowStatusBar", false}});
    write(prefs + QStringLiteral("com.apple.WindowManager.plist"),
          QVariantMap{{"GloballyEnabled", false}, {"HideDesktop", false}});
    // A refused loopback connection fails at once, without a name lookup or a long timeout.
    const QString offline = QStringLiteral("http://127.0.0.1:9");
    write(prefs + QStringLiteral("dev.zorvek.mac.plist"),
          QVariantMap{{"updateFeed", offline + "/mac/"},
                      {"accountServer", offline},
                      {"accountPage", offline + "/account"},
                      {"website", offline},
                      {"ai.sharedURL", offline}});

    // These settings belong to the whole Mac, so their folder lies outside the user's home and
    // does not depend on the user's name.
    const QString system = ctx.root + QStringLiteral("/Library/Preferences/");
    write(system + QStringLiteral("com.apple.SoftwareUpdate.plist"),
          QVariantMap{{"AutomaticCheckEnabled", true},
                      {"AutomaticDownload", true},
                      {"CriticalUpdateInstall", true},
                      {"LastSuccessfulDate", checked},
                      {"LastRecommendedUpdatesAvailable", qint64(0)}});
    write(system + QStringLiteral("com.apple.commerce.plist"), QVariantMap{{"AutoUpdate", true}});
}

} // namespace

MACSIM_LAYOUT(layout);
