#pragma once

#include "WindowsGamesStore.h"

class AppModel;

// The central store as the Windows-games page reaches it. Holds the store
// without owning it; used on the main thread, like the store itself.
class AppWindowsGamesStore : public WindowsGamesStore
{
public:
    explicit AppWindowsGamesStore(AppModel &app)
        : m_app(app)
    {
    }

    bool isAppleSilicon() const override;
    std::optional<bool> rosetta() const override;
    void watchHardware(QObject *context, std::function<void()> changed) override;
    void reloadHardware() override;
    void record(const ChangeEntry &entry) override;
    void toast(const QString &text, bool isError) override;

private:
    AppModel &m_app;
};
