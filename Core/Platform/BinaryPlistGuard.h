#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// Makes binary property-list bytes safe to hand to libplist, whose string getters
// assert on U+0000 inside a UTF-16 string and whose reader recurses once per level
// of nesting. Reads the trailer and the object table the way the format lays them
// out, without building any value.
namespace BinaryPlistGuard {

// Deepest nesting of arrays, sets and dictionaries that is read.
constexpr int kMaxDepth = 512;
// Most values in the tree libplist builds, which repeats an object for every
// reference to it.
constexpr quint64 kMaxValues = 1'000'000;

// A copy of `bytes` in which every U+0000 of a UTF-16 string is U+FFFD; nothing when
// the trailer, the object table or an object's length cannot be read, when a
// container refers to a missing object or to itself, or when the tree it makes
// nests deeper than kMaxDepth or holds more than kMaxValues values.
std::optional<QByteArray> sanitized(const QByteArray &bytes);

} // namespace BinaryPlistGuard
