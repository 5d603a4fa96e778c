#pragma once

#include "TagKind.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// How the Change-history page draws one entry: its colour, its tag and its time.
namespace HistoryLook {

// The card's colour: danger for a failed change, the accent for a tweak applied
// ("Applied" exactly), the information blue for every other kind.
enum class Tint { accent, info, high };
Tint tint(const QString &kind, bool failed);

// The kind, with " · failed" after it when the change failed.
QString tagText(const QString &kind, bool failed);
// Filled only for a successful "Applied"; every other entry is outlined.
TagKind::Kind tagKind(const QString &kind, bool failed);

// The locale's medium date and short time ("Dec 27, 2026, 5:16 PM").
QString timeText(const QDateTime &time, const QLocale &locale = QLocale());

} // namespace HistoryLook
