/*
 * Maps symbol names to icon files through one constant array. file() searches it for a single name
 * and builds a resource path from the match, while symbols() lists its names, so a new row reaches
 * both the drawing code and the name list without further changes. Nothing here opens an icon or
 * checks that it exists.
 */
#include "SymbolTable.h"

namespace {

// One row of the table. Both pointers refer to string literals, which live as long as the program,
// so rows need no ownership or copying.
struct Entry {
    // Compared as Latin-1 and in full, so it has to match the name a view passes character for
    // character, including case.
    const char *symbol;
    // Path below ":/icons/", with its "outline/" or "filled/" folder but no leading slash, since
    // file() simply joins the two parts.
    const char *icon;
};

// Symbol name -> icon of the set, by meaning. A ".fill" symbol takes the filled
// icon where the set has one.
const Entry kEntries[] = {
    {"antenna.radiowaves.left.and.right", "outline/broadcast.svg"},
    {"apple.logo",                        "outline/brand-apple.svg"},
    {"archivebox",                        "outline/archive.svg"},
    {"arrow.clockwise",                   "outline/rotate-clockwise.svg"},
    {"arrow.down.circle",                 "outline/circle-arrow-down.svg"},
    {"arrow.right",                       "outline/arrow-right.svg"},
    {"arrow.triangle.2.circlepath",       "outline/refresh.svg"},
    {"arrow.uturn.backward.circle.fill",  "filled/arrow-uturn-backward-circle.svg"},
    {"bandage",                           "outline/bandage.svg"},
    {"battery.75percent",                 "outline/battery-3.svg"},
    {"bolt",                              "outline/bolt.svg"},
    {"bolt.circle",                       "outline/bolt-circle.svg"},
    {"bolt.fill",                         "filled/bolt.svg"},
    {"bolt.horizontal.circle.fill",       "filled/bolt-horizontal-circle.svg"},
    {"cable.connector",                   "outline/plug-connected.svg"},
    {"chart.xyaxis.line",                 "outline/chart-line.svg"},
    {"checkmark.circle.fill",             "filled/circle-check.svg"},
    {"checkmark.seal",                    "outline/rosette-discount-check.svg"},
    {"checkmark.seal.fill",               "filled/rosette-discount-check.svg"},
    {"chevron.right",                     "outline/chevron-right.svg"},
    {"circle.dashed",                     "outline/circle-dashed.svg"},
    {"clock.arrow.circlepath",            "outline/history.svg"},
    {"computermouse",                     "outline/mouse.svg"},
    {"cpu",                               "outline/cpu.svg"},
    {"cube.transparent",                  "outline/cube.svg"},
    {"desktopcomputer",                   "outline/device-imac.svg"},
    {"display",                           "outline/device-desktop.svg"},
    {"doc.text",                          "outline/file-text.svg"},
    {"exclamationmark.triangle.fill",     "filled/alert-triangle.svg"},
    {"fanblade",                          "outline/propeller.svg"},
    {"gamecontroller",                    "outline/device-gamepad-2.svg"},
    {"gearshape",                         "outline/settings.svg"},
    {"gearshape.2",                       "outline/settings-2.svg"},
    {"hammer",                            "outline/hammer.svg"},
    {"heart.text.square",                 "outline/heart-rate-monitor.svg"},
    {"info.circle",                       "outline/info-circle.svg"},
    {"internaldrive",                     "outline/server-2.svg"},
    {"lock.shield",                       "outline/shield-lock.svg"},
    {"macwindow",                         "outline/app-window.svg"},
    {"macwindow.on.rectangle",            "outline/brand-windows.svg"},
    {"magnifyingglass",                   "outline/search.svg"},
    {"memorychip",                        "outline/memory.svg"},
    {"network",                           "outline/network.svg"},
    {"number",                            "outline/hash.svg"},
    {"paintpalette",                      "outline/palette.svg"},
    {"paperplane.fill",                   "filled/send.svg"},
    {"person.badge.key",                  "outline/user-key.svg"},
    {"person.crop.circle",                "outline/user-circle.svg"},
    {"plus",                              "outline/plus.svg"},
    {"power.circle",                      "outline/power.svg"},
    {"server.rack",                       "outline/server.svg"},
    {"shield.lefthalf.filled",            "filled/shield-half.svg"},
    {"shippingbox",                       "outline/package.svg"},
    {"slider.horizontal.3",               "outline/adjustments-horizontal.svg"},
    {"sparkles",                          "outline/sparkles.svg"},
    {"square.grid.2x2",                   "outline/layout-grid.svg"},
    {"stop.fill",                         "filled/player-stop.svg"},
    {"thermometer.medium",                "outline/temperature.svg"},
    {"trash",                             "outline/trash.svg"},
    {"waveform.path.ecg",                 "outline/activity.svg"},
    {"wifi",                              "outline/wifi.svg"},
    {"xmark",                             "outline/x.svg"},
    {"xmark.circle.fill",                 "filled/circle-x.svg"},
};

} // namespace

namespace SymbolTable {

// "bolt.fill" gives ":/icons/filled/bolt.svg". There is no fallback between variants:
// "info.circle" has a row, but "info.circle.fill" has none and gives an empty string. A path is
// returned even if the resource is not there; then SymbolIcon::mapped() is true although draw()
// ends up with the crossed box.
QString file(const QString &symbol)
{
    // A linear search, so the rows may stand in any order; if a name were entered twice, the first
    // row would win.
    for (const Entry &e : kEntries)
        if (symbol == QLatin1String(e.symbol))
            return QStringLiteral(":/icons/") + QLatin1String(e.icon);
    // SymbolIcon tests for this empty string both in mapped() and before it tries to load an SVG.
    return QString();
}

// Builds a new list on each call, in the order of the rows and without sorting or removing
// duplicates, so the order of the table is the order a view gets.
QStringList symbols()
{
    QStringList out;
    for (const Entry &e : kEntries)
        out.append(QLatin1String(e.symbol));
    return out;
}

} // namespace SymbolTable
