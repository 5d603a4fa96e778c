#pragma once

#include <QString>

#include <optional>

// Private values, one file per key in the data folder's private/ (0700; files 0600).
namespace PrivateStore {

std::optional<QString> get(const QString &key);

// Stores or replaces the value; no value or the empty text removes the key.
// A key that is not a plain file name ("/" inside, "." or "..") is refused.
// False when the value could not be written or removed.
bool set(const QString &key, const std::optional<QString> &value);

bool validKey(const QString &key);

} // namespace PrivateStore
