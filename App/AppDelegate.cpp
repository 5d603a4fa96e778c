/*
 * Answers application events by setting the shared Application's policy or reading the menu-bar
 * setting, and keeps no state of its own.
 */
#include "AppDelegate.h"

#include "AppSettings.h"

#include "Platform/Application.h"

void AppDelegate::applicationDidFinishLaunching()
{
    Application::shared().setPolicy(Application::Policy::regular);
    Application::shared().activate();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() const
{
    return !AppSettings::menuBar();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    // Closing the main window in menu-bar mode leaves the policy accessory, so regular is set
    // again whatever this flag says.
    Q_UNUSED(hasVisibleWindows)
    Application::shared().setPolicy(Application::Policy::regular);
    return true;
}
