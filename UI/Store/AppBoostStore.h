#pragma once

#include "BoostStore.h"

class AppModel;

// The central store as game boost reaches it. Holds the store without owning
// it; used on the main thread, like the store itself.
class AppBoostStore : public BoostStore
{
public:
    explicit AppBoostStore(AppModel &app)
        : m_app(app)
    {
    }

    SystemSnapshot snapshot() const override;
    void record(const ChangeEntry &entry) override;
    void toast(const QString &text, bool isError) override;

private:
    AppModel &m_app;
};
