/*
 * Funnels a change of store and a change of the sampler's values into one signal, holding a single
 * sampler link at a time.
 */
#include "SamplerWatcher.h"

#include "Monitor/SystemSampler.h"

SamplerWatcher::SamplerWatcher(QObject *parent)
    : StoreWatcher(parent)
{
    connect(this, &StoreWatcher::modelChanged, this, [this] {
        // watch() needs a store, so the link is dropped here when there is none.
        if (!model())
            disconnect(m_link);
        emit sampled();
    });
}

SystemSampler *SamplerWatcher::sampler() const
{
    return model() ? model()->sampler() : nullptr;
}

void SamplerWatcher::watch(AppModel *model)
{
    disconnect(m_link);
    if (SystemSampler *s = model->sampler())
        m_link = connect(s, &SystemSampler::changed, this, &SamplerWatcher::sampled);
}
