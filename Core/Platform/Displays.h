#pragma once

#include <QList>
#include <QString>

#include <optional>

// The display list with each display's modes, and the screens the window system
// shows on them. On a simulated Mac both come from its displays state
// (var/macsim/displays.json); outside a simulation from Qt's screens, which offer
// only their current mode.
namespace Displays {

struct Mode
{
    int width = 0;       // pixels
    int height = 0;
    double refreshRate = 0; // Hz; 0 when the display does not say
};

struct Display
{
    quint32 id = 0;
    bool builtIn = false;
    std::optional<Mode> current;
    QList<Mode> modes; // every mode, the duplicate low-resolution ones included
};

struct Screen
{
    quint32 displayId = 0;
    QString name; // the screen's localized name
};

// The active displays, in the system's order.
QList<Display> active();

// The screens, each with the id of the display it is shown on.
QList<Screen> screens();

} // namespace Displays
