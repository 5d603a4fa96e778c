#pragma once

#include <QString>

#include <optional>

class SecretStore;

// The assistant's API keys: one secret per provider id (the account) under one
// service name.
namespace Keychain {

// ZORVEK_TEST_KEYCHAIN when the environment holds it (even empty), otherwise
// "dev.zorvek.mac.ai-keys"; worked out once per process.
const QString &service();

// The key stored for an account; absent when there is none, the store failed or
// the stored bytes are not UTF-8.
std::optional<QString> get(const QString &account);

// Stores (or replaces) a non-empty value, or deletes the item for an absent or
// empty one. False when the store did not take the change; it then holds what it
// held before.
bool set(const QString &account, const std::optional<QString> &value);

// The store behind get and set: the desktop session's secret store unless a test
// puts its own here (nullptr puts the session's back). Not owned.
void setStore(SecretStore *store);

} // namespace Keychain
