#pragma once

#include "System/ChangeEntry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What the Windows-games page reaches of the application's central store. The
// store answers on the main thread, where the page model lives; tests may give
// one of their own.
class WindowsGamesStore
{
public:
    virtual ~WindowsGamesStore() = default;

    // The Mac has Apple silicon.
    virtual bool isAppleSilicon() const = 0;
    // Rosetta 2 installed or missing; nothing while that is undetermined.
    virtual std::optional<bool> rosetta() const = 0;
    // Calls `changed` on the main thread each time the hardware details are
    // published again, until `context` is gone.
    virtual void watchHardware(QObject *context, std::function<void()> changed) = 0;
    // Reads the hardware details again in the background.
    virtual void reloadHardware() = 0;
    // Records one change in the change history, which the Change-history page
    // then shows; nothing when there is no tweak engine to keep it.
    virtual void record(const ChangeEntry &entry) = 0;
    // Shows a toast.
    virtual void toast(const QString &text, bool isError) = 0;
};
