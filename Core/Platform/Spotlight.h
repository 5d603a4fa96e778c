#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The Spotlight metadata the program reads: when an application was last opened
// (kMDItemLastUsedDate). A simulated Mac keeps the dates in var/macsim/spotlight.json
// as {"lastUsed": {"/Applications/Foo.app": "<ISO-8601>"}}, keyed by the Mac's path
// of the bundle; its `open` and Workspace::openApplication update them. Linux keeps
// no such date, so outside a simulated Mac there is none.
namespace Spotlight {

// The bundle's last-used date; nothing when the metadata has none or it is not a date.
std::optional<QDateTime> lastUsedDate(const QString &bundlePath);

// Records that the bundle was opened now (a simulated Mac only).
void noteOpened(const QString &bundlePath);

} // namespace Spotlight
