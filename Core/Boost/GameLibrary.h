#pragma once

#include "Boost/GameEntry.h"

#include <QList>
#include <QStringList>

// Finds the games installed on the Mac: bundles of the two Applications folders
// that declare a game category or carry a launcher's name, every application of
// the Steam library, and the games the user added. Reads only; keeps no state.
namespace GameLibrary {

// Game launchers, stores and compatibility tools, matched against bundle names.
extern const QStringList launchers;

// The full game list: games before launchers, each group by lower-cased name.
// Blocks while it walks the folders; unreadable places contribute nothing.
QList<GameEntry> scan(const QList<GameEntry> &extra);

// The entry of an application the user picked, with the source "Added".
GameEntry entry(const QString &bundlePath);

} // namespace GameLibrary
