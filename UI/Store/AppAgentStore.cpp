/*
 * Answers the assistant's reads from the store's current values. Tweak items are copied into the
 * assistant's own item type, in the store's order, and the top processes come from the sampler
 * class rather than from the store's sampler.
 */
#include "AppAgentStore.h"

#include "AppModel.h"
#include "Monitor/SystemSampler.h"

SystemProfile AppAgentStore::profile() const
{
    return m_app.profile();
}

HardwareDetails AppAgentStore::hardware() const
{
    return m_app.hardware();
}

QList<AgentStore::Item> AppAgentStore::items() const
{
    QList<Item> out;
    out.reserve(m_app.items().size());
    for (const TweakItem &i : m_app.items())
        out.append({i.tweak, i.applied, i.byZorvek, i.unfit});
    return out;
}

QList<ChangeEntry> AppAgentStore::history() const
{
    return m_app.history();
}

HealthReport AppAgentStore::health() const
{
    return m_app.health();
}

SystemSnapshot AppAgentStore::snapshot() const
{
    // A default snapshot stands in when there is no sampler.
    return m_app.sampler() ? m_app.sampler()->snapshot() : SystemSnapshot();
}

QList<ProcessLoad> AppAgentStore::topProcesses() const
{
    return SystemSampler::topProcesses();
}
