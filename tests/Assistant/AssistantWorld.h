#pragma once

#include "AIServerDouble.h"
#include "MemorySecretStore.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"
#include "support/SimMac.h"

#include <QUrl>

// What an assistant test runs against: a fresh simulated Mac (whose user defaults
// hold the "ai.*" settings), keys in memory, and every provider and the shared
// service pointed at one loopback double.
struct AssistantWorld
{
    SimMac mac;
    MemorySecretStore keys;
    AIServerDouble server;

    AssistantWorld()
    {
        Keychain::setStore(&keys);
        AISettings::clearCache();
        qputenv("ZORVEK_AI_TEST_SERVER", server.url().toUtf8());
    }
    ~AssistantWorld()
    {
        Keychain::setStore(nullptr);
        qunsetenv("ZORVEK_AI_TEST_SERVER");
        qunsetenv("ZORVEK_AI_DEBUG");
    }

    void storeKey(const QString &id, const QString &key) { keys.put(Keychain::service(), id, key.toUtf8()); }

    // The paths requests arrive at on the double.
    static QString chatPath(const QString &id)
    {
        return QUrl(AISettings::route(AISettings::find(id)->chatURL, id)).path();
    }
    static QString modelsPath(const QString &id)
    {
        return QUrl(AISettings::route(AISettings::find(id)->modelsURL, id)).path();
    }
    static QString sharedPath() { return QStringLiteral("/shared/openai/v1/chat/completions"); }
};
