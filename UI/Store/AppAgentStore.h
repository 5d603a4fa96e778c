#pragma once

#include "Assistant/AgentStore.h"

class AppModel;

// The central store as the assistant reads it. Holds the store without owning
// it; used on the main thread, like the store itself.
class AppAgentStore : public AgentStore
{
public:
    explicit AppAgentStore(const AppModel &app)
        : m_app(app)
    {
    }

    SystemProfile profile() const override;
    HardwareDetails hardware() const override;
    QList<Item> items() const override;
    QList<ChangeEntry> history() const override;
    HealthReport health() const override;
    SystemSnapshot snapshot() const override;
    QList<ProcessLoad> topProcesses() const override;

private:
    const AppModel &m_app;
};
