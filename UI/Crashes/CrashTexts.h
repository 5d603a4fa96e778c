#pragma once

#include "Monitor/CrashGroup.h"
#include "System/ChangeEntry.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// What a crash card says of its group, and the question it asks the assistant.
namespace CrashTexts {

// The name of the Theme colour of a kind: "medium" for crashes, "high" for
// kernel panics, "info" for freezes and heavy resource use.
QString tint(CrashReport::Kind kind);

// "× 3" for three reports.
QString countText(int reports);

// "Last: " and the group's newest date in the locale's short date and time.
QString lastText(const CrashGroup &group, const QLocale &locale = QLocale());

// The exception of the first report, newest first, that has one.
std::optional<QString> exception(const CrashGroup &group);

// The history's entries (newest first) made after the day before the group's
// first report and before its latest, both bounds left out, in that order.
QList<ChangeEntry> changesBefore(const CrashGroup &group, const QList<ChangeEntry> &history);

// The line naming the first four of those changes; empty when there are none.
QString changesText(const QList<ChangeEntry> &changes);

// The question "Ask Zor about this" sends. The report's own texts go in as
// plain text, each on the question's one line.
QString question(const CrashGroup &group, const QLocale &locale = QLocale());

} // namespace CrashTexts
