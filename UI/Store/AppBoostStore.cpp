/*
 * Gives game boost the sampler's snapshot, the tweak store's change record and the store's toast,
 * each by one direct call.
 */
#include "AppBoostStore.h"

#include "AppModel.h"
#include "Monitor/SystemSampler.h"

SystemSnapshot AppBoostStore::snapshot() const
{
    return m_app.sampler()->snapshot();
}

void AppBoostStore::record(const ChangeEntry &entry)
{
    m_app.tweaks()->record(entry);
}

void AppBoostStore::toast(const QString &text, bool isError)
{
    m_app.setToast(Toast::make(text, isError));
}
