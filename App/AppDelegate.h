#pragma once

#include <QObject>

// Decides the Dock presence and when the process ends, at the three moments the
// desktop asks: launch finished, last window closed, program started again.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A regular application (Dock icon and menu bar), brought to the front.
    void applicationDidFinishLaunching();

    // True when the menu-bar mode is off; read from the settings at each call.
    bool applicationShouldTerminateAfterLastWindowClosed() const;

    // Makes the application regular again and lets the reopening go on (the
    // main window comes back or is built anew).
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
};
