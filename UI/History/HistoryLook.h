#pragma once

#include "TagKind.h"

#include <QString>

// How the Change-history page draws one entry: its colour and its tag (its time
// is DateTimeText's medium form).
namespace HistoryLook {

// The card's colour: danger for a failed change, the accent for a tweak applied
// ("Applied" exactly), the information blue for every other kind.
enum class Tint { accent, info, high };
Tint tint(const QString &kind, bool failed);

// The kind, with " · failed" after it when the change failed.
QString tagText(const QString &kind, bool failed);
// Filled only for a successful "Applied"; every other entry is outlined.
TagKind::Kind tagKind(const QString &kind, bool failed);

} // namespace HistoryLook
