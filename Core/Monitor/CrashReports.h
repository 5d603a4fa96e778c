#pragma once

#include "Monitor/CrashGroup.h"
#include "Monitor/CrashReport.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// Reads the diagnostic reports macOS writes for crashes, freezes, heavy resource
// use and kernel panics. Only reads; holds no state; any thread.
namespace CrashReports {

// The user's and then the system's report folder.
QStringList folders();

// Every readable report of the two folders modified in the last `days` days,
// newest first. Blocks while it reads; never fails (what cannot be read is left out).
QList<CrashReport> scan(int days);
// The same over `folders`, counting back from `now`.
QList<CrashReport> scan(const QStringList &folders, int days, const QDateTime &now);

// One group per application and kind, newest group first.
QList<CrashGroup> group(const QList<CrashReport> &reports);

} // namespace CrashReports
