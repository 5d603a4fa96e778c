#pragma once

#include "AIServerDouble.h"
#include "MemorySecretStore.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"

#include <QUrl>

// The assistant's outside world for one test: keys in memory and every provider
// and the shared service pointed at one loopback double. Made after the
// application object, which the double needs.
struct AIServices
{
    MemorySecretStore keys;
    AIServerDouble server;

    AIServices()
    {
        Keychain::setStore(&keys);
        AISettings::clearCache();
        qputenv("ZORVEK_AI_TEST_SERVER", server.url().toUtf8());
    }
    ~AIServices()
    {
        Keychain::setStore(nullptr);
        qunsetenv("ZORVEK_AI_TEST_SERVER");
    }

    void storeKey(const QString &id, const QString &key) { keys.put(Keychain::service(), id, key.toUtf8()); }

    static QString sharedPath() { return QStringLiteral("/shared/openai/v1/chat/completions"); }
    // The paths a provider's requests arrive at on the double.
    static QString chatPath(const QString &id)
    {
        return QUrl(AISettings::route(AISettings::find(id)->chatURL, id)).path();
    }
    static QString modelsPath(const QString &id)
    {
        return QUrl(AISettings::route(AISettings::find(id)->modelsURL, id)).path();
    }
};
