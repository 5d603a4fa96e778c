#pragma once

#include "AIServerDouble.h"
#include "MemorySecretStore.h"

#include "Assistant/AISettings.h"
#include "Assistant/Keychain.h"

#include <QUrl>

// The assistant's outside world for one test of the window or the store: keys in
// memory and every AI service on a loopback double. Made after the application
// object, which the double needs.
struct AskServices
{
    MemorySecretStore keys;
    AIServerDouble server;

    AskServices()
    {
        Keychain::setStore(&keys);
        AISettings::clearCache();
        qputenv("ZORVEK_AI_TEST_SERVER", server.url().toUtf8());
    }
    ~AskServices()
    {
        Keychain::setStore(nullptr);
        qunsetenv("ZORVEK_AI_TEST_SERVER");
    }

    static QString sharedPath() { return QStringLiteral("/shared/openai/v1/chat/completions"); }
    // The paths a provider's requests arrive at on the double.
    static QString chatPath(const QString &id) { return QUrl(AISettings::route(AISettings::find(id)->chatURL, id)).path(); }
    static QString modelsPath(const QString &id)
    {
        return QUrl(AISettings::route(AISettings::find(id)->modelsURL, id)).path();
    }
};
