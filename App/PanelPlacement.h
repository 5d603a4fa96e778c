#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the menu-bar panel opens: beside the tray item, on the side away from the
// screen edge the tray is on (under an item at the top, above one at the bottom,
// beside one at the left or right), and always wholly inside the screen's
// available area (its top left when the panel is larger than that area).
namespace PanelPlacement {

// `item` is the tray item's rectangle (invalid when the tray gives none: the panel
// then opens at the available area's top-right corner); `screen` the whole screen
// the item is on and `available` what the desktop's own panels leave of it.
QPoint place(const QRect &item, const QRect &screen, const QRect &available, const QSize &panel);

} // namespace PanelPlacement
