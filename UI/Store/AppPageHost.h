#pragma once

#include "PageHost.h"

class AppModel;

// The central store as the page models reach it. Holds the store without owning
// it; used on the main thread, like the store itself.
class AppPageHost : public PageHost
{
public:
    explicit AppPageHost(AppModel &app)
        : m_app(app)
    {
    }

    void record(const ChangeEntry &entry) override;
    void toast(const Toast &toast) override;
    void ask(const AlertRequest::Alert &alert, AlertRequest::Answer answer) override;
    SystemSampler &sampler() const override;
    const SystemProfile &profile() const override;
    const HardwareDetails &hardware() const override;
    QMetaObject::Connection watchHardware(QObject *context, std::function<void()> changed) override;
    void reloadHardware() override;
    void reportSaved() override;

private:
    AppModel &m_app;
};
