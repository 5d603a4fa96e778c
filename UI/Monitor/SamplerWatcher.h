#pragma once

#include "StoreWatcher.h"

#include <QMetaObject>

class SystemSampler;

// A view's helper that follows the store's sampler as well as the store: it
// announces `sampled` with each change the sampler announces (every second while
// a main window is visible).
class SamplerWatcher : public StoreWatcher
{
    Q_OBJECT

public:
    explicit SamplerWatcher(QObject *parent = nullptr);

    // The store's sampler, or nullptr without a store.
    SystemSampler *sampler() const;
    Q_SIGNAL void sampled();

protected:
    void watch(AppModel *model) override;

private:
    QMetaObject::Connection m_link;
};
