#pragma once

#include "Assistant/AIProvider.h"
#include "Platform/UserDefaults.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the assistant knows before it asks: the provider table, the user's keys
// (through a cache over the Keychain) and its stored "ai.*" settings.
// Every function may be called from any thread.
namespace AISettings {

// The five outside providers, in the order they are offered.
const QList<AIProvider> &providers();

// Groq's models, also the shared service's fall-back list and the model choices.
const QStringList &groqModels();

// The application's user-defaults domain, "dev.zorvek.mac".
UserDefaults defaults();

// A stored text setting; absent when the key is not set.
std::optional<QString> setting(const QString &key);
// False when the defaults did not take the value.
bool setSetting(const QString &key, const QString &value);
void removeSetting(const QString &key);

// The provider's key, read from the Keychain at most once per process.
std::optional<QString> cachedKey(const QString &id);

// Forgets every cached lookup, as a new process would (tests).
void clearCache();

// The providers that have a key, the one named by "ai.primary" first.
QList<AIProvider> withKeys();

// The table row with exactly this id.
std::optional<AIProvider> find(const QString &id);

// Stores a provider's key (trimmed), or deletes it for an absent or blank key,
// which also forgets "ai.model.<id>" and an "ai.primary" naming the provider.
// False when the Keychain did not take the change; then nothing else changed.
bool setKey(const QString &id, const std::optional<QString> &key);

// This Mac's id for the shared service: 32 hexadecimal digits, made once.
QString deviceID();

// The chat-completions address of the maker's shared service, from the setting
// "ai.sharedURL" (its base address).
QString sharedChatURL();

// An endpoint address as requests use it. When ZORVEK_AI_TEST_SERVER names a
// server on this machine (tests), every provider and the shared service are sent
// there instead, under "/<endpointId>" followed by the address's own path.
QString route(const QString &address, const QString &endpointId);

} // namespace AISettings
