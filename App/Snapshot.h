#pragma once

#include "Store/Page.h"

#include <QList>
#include <QString>

// Pictures of every page of the window, drawn offscreen for a fresh store, plus
// the Ask panel, its settings, the orange theme and the splash screen.
namespace Snapshot {

// How long the main loop turns before each picture, in milliseconds.
struct Waits
{
    int start = 6000;       // the store's start-up work and the first page
    int monitor = 2500;     // the System Monitor, which fills its charts
    int page = 1600;        // every other page
    int ask = 1500;         // the Ask panel opened
    int askSettings = 800;  // its settings shown
    int extreme = 2500;     // the orange theme's window
    int splash = 1750;      // the splash screen
};

// One page's picture: the file stem, the page, and the view that draws it (a
// page whose view is not built yet has no picture).
struct Shot
{
    QString stem;
    Page page;
    QString view;
};

// The pages in the order they are visited.
QList<Shot> pages();

// Writes "<stem>.png" for every built page, then "ask-zor.png",
// "ask-zor-settings.png", "extreme.png" and "splash.png", into the folder
// (made when missing; relative to the current directory), printing each
// picture's absolute path, or "Could not write " and the path when its file
// could not be written. Leaves the stored "theme" as it found it ("dark" when
// it was absent).
void run(const QString &dir, const Waits &waits = {});

} // namespace Snapshot
