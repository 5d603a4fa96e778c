#pragma once

#include "Boost/CompatTool.h"
#include "Boost/WineBottle.h"

#include <QList>
#include <QStringList>

// What the Mac has for running Windows games: seven compatibility tools, the
// CrossOver and Whisky bottles with their settings and programs, and the games
// whose anti-cheat no Wine runs. Reads the disk on every call and writes nothing;
// callers run it off the main thread.
namespace WindowsGames {

// The games whose kernel-level anti-cheat is blocked under Wine, in their order.
extern const QStringList blockedByAntiCheat;

// All seven tools, installed or not, in their fixed order.
QList<CompatTool> tools();

// Every CrossOver bottle, then every Whisky bottle, each kind in folder order.
// Only visible folders are bottles: Finder's .DS_Store and other files are not.
QList<WineBottle> bottles();

} // namespace WindowsGames
