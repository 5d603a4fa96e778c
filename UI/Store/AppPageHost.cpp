/*
 * Forwards page-model requests straight to the AppModel it refers to, keeping no copy of the
 * store's state.
 */
#include "AppPageHost.h"

#include "AppModel.h"
#include "ReportsModel.h"

void AppPageHost::record(const ChangeEntry &entry)
{
    m_app.tweaks()->record(entry);
}

void AppPageHost::toast(const Toast &toast)
{
    m_app.setToast(toast);
}

void AppPageHost::ask(const AlertRequest::Alert &alert, AlertRequest::Answer answer)
{
    m_app.alert()->ask(alert, std::move(answer));
}

SystemSampler &AppPageHost::sampler() const
{
    // The store's pointer starts out null, so call this only after the store has built its
    // sampler.
    return *m_app.sampler();
}

const SystemProfile &AppPageHost::profile() const
{
    return m_app.profile();
}

const HardwareDetails &AppPageHost::hardware() const
{
    return m_app.hardware();
}

QMetaObject::Connection AppPageHost::watchHardware(QObject *context, std::function<void()> changed)
{
    // Destroying `context` ends the connection; the returned handle lets a caller disconnect
    // sooner.
    return QObject::connect(&m_app, &AppModel::hardwareChanged, context, std::move(changed));
}

void AppPageHost::reloadHardware()
{
    m_app.reloadHardware();
}

void AppPageHost::reportSaved()
{
    m_app.reports()->reload();
}
