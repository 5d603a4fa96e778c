// Where the menu-bar panel opens for trays on each edge of a screen.
#include "PanelPlacement.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char *name;
    QRect item;
    QRect screen;
    QRect available;
    QSize panel;
    QPoint expected;
};

class PanelPlacementCases : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PanelPlacementCases, OpensBesideTheItemInsideTheAvailableArea)
{
    const PlacementCase &c = GetParam();
    const QPoint at = PanelPlacement::place(c.item, c.screen, c.available, c.panel);
    EXPECT_EQ(at, c.expected);
    const QRect panel(at, c.panel);
    if (c.panel.width() <= c.available.width() && c.panel.height() <= c.available.height()) {
        EXPECT_TRUE(c.available.contains(panel)) << panel.x() << "," << panel.y();
        if (c.item.isValid()) {
            EXPECT_FALSE(panel.intersects(c.item));
        }
    }
}

const QSize kPanel(300, 260);

INSTANTIATE_TEST_SUITE_P(
    Trays, PanelPlacementCases,
    ::testing::Values(
        // A top bar: under the item, centred on it.
        PlacementCase{"TopBar", {1800, 0, 24, 27}, {0, 0, 1920, 1080}, {0, 27, 1920, 1053}, kPanel, {1620, 31}},
        // Further from the corner it is centred on the item.
        PlacementCase{"TopBarMiddle", {900, 0, 24, 27}, {0, 0, 1920, 1080}, {0, 27, 1920, 1053}, kPanel, {762, 31}},
        // The reported fault: a bottom bar on a 1000-pixel screen opens above it.
        PlacementCase{"BottomBar", {1500, 968, 24, 24}, {0, 0, 1600, 1000}, {0, 0, 1600, 960}, kPanel, {1300, 700}},
        // A tray at the bottom of a screen whose desktop keeps no strip for it (the
        // issue's Xvfb): the nearest edge.
        PlacementCase{"BottomNoStrip", {1500, 976, 24, 24}, {0, 0, 1600, 1000}, {0, 0, 1600, 1000}, kPanel, {1300, 712}},
        // At the bottom-right corner the panel stays inside the right edge.
        PlacementCase{"BottomCorner", {1590, 968, 10, 24}, {0, 0, 1600, 1000}, {0, 0, 1600, 960}, kPanel, {1300, 700}},
        // Its window grown (the games menu open): still above the bar.
        PlacementCase{"BottomBarGrown", {1500, 968, 24, 24}, {0, 0, 1600, 1000}, {0, 0, 1600, 960}, {300, 520}, {1300, 440}},
        // A dock on the left: right of it, the item's top kept.
        PlacementCase{"LeftDock", {12, 500, 24, 24}, {0, 0, 1920, 1080}, {48, 0, 1872, 1080}, kPanel, {48, 500}},
        // On the right, low down: left of it, lifted to fit above the screen's bottom.
        PlacementCase{"RightDock", {1884, 900, 24, 24}, {0, 0, 1920, 1080}, {0, 0, 1872, 1080}, kPanel, {1572, 820}},
        // A second screen to the right of the first, its bar at the bottom.
        PlacementCase{"SecondScreen", {3100, 990, 24, 24}, {1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, kPanel, {2900, 724}},
        // A tray that gives no rectangle: the available area's top right.
        PlacementCase{"NoItem", QRect(), {0, 0, 1600, 1000}, {0, 0, 1600, 960}, kPanel, {1292, 4}},
        // Taller than the available area: from its top.
        PlacementCase{"TallerThanTheScreen", {1500, 968, 24, 24}, {0, 0, 1600, 1000}, {0, 0, 1600, 960}, {300, 1200}, {1300, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
