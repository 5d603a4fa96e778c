#pragma once

#include "CrashStore.h"

class AppModel;

// The central store as the crash page reaches it. Holds the store without
// owning it; used on the main thread, like the store itself.
class AppCrashStore : public CrashStore
{
public:
    explicit AppCrashStore(AppModel &app)
        : m_app(app)
    {
    }

    void ask(const QString &question) override;

private:
    AppModel &m_app;
};
