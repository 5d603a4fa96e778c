#pragma once

#include <QString>
#include <QStringList>

// The assistant's long-term memory: a few short facts about the user and this
// Mac, kept as one JSON array of strings (oldest first) in the data folder.
// Nothing is cached: every call reads the file anew and every write replaces
// it whole and atomically.
namespace ZorMemory {

constexpr int kMaxFacts = 30;
constexpr int kMaxLength = 160; // user-perceived characters
constexpr int kMinLength = 3;

// "zor-memory.json" in the data folder.
QString file();

// The stored facts; empty when the file is missing, unreadable or not a JSON
// array of strings.
QStringList facts();

// Replaces the file with `facts`. False when it could not be written, in which
// case the old file is untouched.
bool save(const QStringList &facts);

// Adds or refreshes one fact and says what happened, for the model.
QString remember(const QString &fact);

// Removes the facts that contain every blank-separated word, ignoring case.
QString forget(const QString &words);

// User-perceived characters of `text`, and its first `count` of them.
int length(const QString &text);
QString left(const QString &text, int count);

} // namespace ZorMemory
