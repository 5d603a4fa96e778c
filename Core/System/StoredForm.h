#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// Times and identities as the program's files store them.
namespace StoredForm {

// ISO-8601 internet date-time in UTC, whole seconds, suffix Z.
QString isoTime(const QDateTime &t);
// The same form with a Z or a ±hh:mm zone, no fractions; the time in UTC.
std::optional<QDateTime> parseIsoTime(const QString &text);

// Seconds, with a fraction, since 1 January 2001 00:00:00 UTC, the platform's
// reference date.
double referenceSeconds(const QDateTime &t);
// The time in UTC, to the millisecond.
QDateTime fromReferenceSeconds(double seconds);

// 36 characters, upper-case hexadecimal, groups of 8-4-4-4-12.
QString uuidText(const QUuid &id);
// That form in either letter case.
std::optional<QUuid> parseUuid(const QString &text);

} // namespace StoredForm
