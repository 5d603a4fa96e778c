#pragma once

#include "Tweaks/JSONValue.h"

#include <QString>

#include <optional>

// The text forms of catalog numbers. A form that would need an integer outside the
// 64-bit range, or a number that is not finite, gives nothing: the catalog check
// turns that into an error instead of a wrong value.
namespace NumberText {

// Rounding to the nearest integer (halves away from zero) leaves it unchanged.
bool isWhole(double n);

// Truncated toward zero; nothing when not finite or outside the 64-bit range.
std::optional<qint64> truncated(double n);

// The decimal text of the truncated number ("2" for 2.7).
std::optional<QString> integerForm(double n);

// The integer form for whole numbers, otherwise the shortest decimal text ("0.5").
std::optional<QString> plainForm(double n);

// The text `defaults write` gets for a value written with type word `type`.
std::optional<QString> defaultsText(const JSONValue &value, const QString &type);

} // namespace NumberText
