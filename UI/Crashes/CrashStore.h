#pragma once

#include <QString>

// What the crash page reaches of the application's central store. The store
// answers on the main thread, where the crash model lives; tests may give one
// of their own.
class CrashStore
{
public:
    virtual ~CrashStore() = default;

    // Opens the assistant's side panel and hands it the question as the user's
    // own plain text; the assistant decides whether it takes it now.
    virtual void ask(const QString &question) = 0;
};
