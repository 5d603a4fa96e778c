#pragma once

#include "Monitor/SystemSnapshot.h"
#include "System/ChangeEntry.h"

#include <QString>

// What game boost reaches of the application's central store. The store
// answers on the main thread, where the boost model lives; tests may give one
// of their own.
class BoostStore
{
public:
    virtual ~BoostStore() = default;

    // The live sampler's latest snapshot.
    virtual SystemSnapshot snapshot() const = 0;
    // Records one change in the change history, which the Change-history page
    // then shows; nothing when there is no tweak engine to keep it.
    virtual void record(const ChangeEntry &entry) = 0;
    // Shows a toast.
    virtual void toast(const QString &text, bool isError) = 0;
};
