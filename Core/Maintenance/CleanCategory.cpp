/*
 * Holds the texts and default choices of the cleaning categories. Cleaner::scan starts from this
 * list and fills in items and bytes.
 */
#include "Maintenance/CleanCategory.h"

QList<CleanCategory> CleanCategory::all()
{
    // Leaves items empty and bytes at 0. The caution defaults to none, so a row passes one only
    // when it has a warning to show.
    auto make = [](const char *id, const char *title, const char *detail, const char *icon, bool recommended,
                   std::optional<QString> caution = std::nullopt) {
        CleanCategory c;
        c.id = QString::fromUtf8(id);
        c.title = QString::fromUtf8(title);
        c.detail = QString::fromUtf8(detail);
        c.icon = QString::fromUtf8(icon);
        c.recommended = recommended;
        c.caution = std::move(caution);
        return c;
    };
    // Cleaner compares these ids as text: a renamed id would get no items from scan, and renaming
    // "caches" would also turn off the check for running apps in clean.
    return {
        make("caches", "App caches",
             "Temporary files apps rebuild by themselves (~/Library/Caches). Apple's and open apps' caches are skipped.",
             "archivebox", true),
        make("logs", "App logs", "Old log files apps wrote (~/Library/Logs). Crash reports are kept.", "doc.text", true),
        make("xcode", "Xcode build files", "DerivedData, device support and simulator caches. Xcode rebuilds them.",
             "hammer", true),
        make("installers", "Old installers in Downloads",
             ".dmg and .pkg files older than 3 days. The apps they installed stay.", "shippingbox", true),
        make("shaders", "Steam shader cache", "Compiled shaders for Steam games.", "cube.transparent", false,
             QStringLiteral("Games rebuild these on first launch, which causes stutter for a while. "
                            "Only clear it when a game's graphics glitch.")),
    };
}
