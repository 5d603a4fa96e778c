#pragma once

#include "AlertRequest.h"
#include "Toast.h"

#include "System/ChangeEntry.h"
#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"

#include <QMetaObject>
#include <QObject>

#include <functional>

class SystemSampler;

// What a page model reaches of the application's central store: the change
// history, the toast, the window's alert, the live sampler, what the store knows
// of this Mac, and the session reports. The store answers on the main thread, where the page models
// live; tests may give one of their own.
class PageHost
{
public:
    virtual ~PageHost() = default;

    // Records one change in the change history, which the Change-history page
    // then shows; nothing when there is no tweak engine to keep it.
    virtual void record(const ChangeEntry &entry) = 0;
    // Shows a toast.
    virtual void toast(const Toast &toast) = 0;
    // Raises the window's two-button alert; the answer comes as AlertRequest says.
    virtual void ask(const AlertRequest::Alert &alert, AlertRequest::Answer answer) = 0;

    // The live sampler, which the store runs for its whole life.
    virtual SystemSampler &sampler() const = 0;

    // This Mac's profile, and its hardware details as last read.
    virtual const SystemProfile &profile() const = 0;
    virtual const HardwareDetails &hardware() const = 0;
    // Calls `changed` on the main thread each time the hardware details are
    // published again, until `context` is gone or the link is cut.
    virtual QMetaObject::Connection watchHardware(QObject *context, std::function<void()> changed) = 0;
    // Reads the hardware details again in the background.
    virtual void reloadHardware() = 0;

    // Game boost saved a session report: the Session reports page lists them again.
    virtual void reportSaved() = 0;
};
