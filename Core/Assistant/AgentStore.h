#pragma once

#include "Monitor/HealthReport.h"
#include "Monitor/ProcessLoad.h"
#include "Monitor/SystemSnapshot.h"
#include "System/ChangeEntry.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"
#include "Tweaks/Tweak.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// What the assistant reads of the application's central store. The store
// answers on the main thread, where the agent runs; tests give one of their own.
class AgentStore
{
public:
    // One catalog tweak and its state now.
    struct Item
    {
        TweakPtr tweak;
        bool applied = false;
        bool byZorvek = false;        // a saved before-state exists
        std::optional<QString> unfit; // why it does not fit this Mac
    };

    virtual ~AgentStore() = default;

    virtual SystemProfile profile() const = 0;
    virtual HardwareDetails hardware() const = 0;
    // In catalog order.
    virtual QList<Item> items() const = 0;
    // Newest first.
    virtual QList<ChangeEntry> history() const = 0;
    // Empty until the first health check has finished.
    virtual HealthReport health() const = 0;
    virtual SystemSnapshot snapshot() const = 0;
    // The busiest processes at this moment; runs the process listing.
    virtual QList<ProcessLoad> topProcesses() const = 0;

    int appliedCount() const
    {
        const QList<Item> all = items();
        return int(std::count_if(all.begin(), all.end(), [](const Item &i) { return i.applied; }));
    }
};
