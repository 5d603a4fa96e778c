#pragma once

#include "Maintenance/Cleaner.h"

#include <QString>

// The Cleaner page's texts, from byte counts and results. Byte counts are the
// shared file-style ones (ByteCount::fileText).
namespace CleanerTexts {

// "Clean " and the selection's bytes.
QString cleanLabel(qint64 selectedBytes);
// "Scanning…" while a scan runs, else the bytes found.
QString headline(bool scanning, qint64 totalBytes);
// The summary's line before the first clean.
QString hint();
// The selected share of everything found, in percent; 0 when nothing was found.
double share(qint64 selectedBytes, qint64 totalBytes);
// "1 item", "0 items", "12 items".
QString itemCount(qsizetype items);

// The sentence that sums up a clean.
QString result(const Cleaner::CleanResult &result);
// The toast after a clean.
QString cleanedToast(qint64 bytes);
// What a clean left of one category, as its history line shows it: "in Trash"
// when every item moved, "unchanged" when none did, else how many of how many.
QString outcome(const Cleaner::CategoryOutcome &outcome);

// The memory card's line: memory in use and installed, in GB.
QString memoryLine(double usedGB, double totalGB);
// A reading of memory in use for the history ("12.3 GB").
QString memoryReading(double gb);
// The toast after a purge.
QString purgedToast(double beforeGB, double afterGB);

} // namespace CleanerTexts
