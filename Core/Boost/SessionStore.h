#pragma once

#include "Boost/SessionReport.h"

#include <QList>
#include <QString>

// The session reports, one file each: reports/<id>.json in the data folder.
// Nothing here reports a failure: what cannot be written is missing, what cannot
// be read is skipped and left on disk.
namespace SessionStore {

// The reports folder, created on every call.
QString folder();

// Writes the report whole and atomically as <id>.json.
void save(const SessionReport &report);

// Every readable report, latest start first.
QList<SessionReport> all();

// Removes <id>.json. Only an id that is a UUID names a file, so no id read from
// a report can reach any other file.
void remove(const SessionReport &report);

} // namespace SessionStore
