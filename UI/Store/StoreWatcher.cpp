/*
 * Moves the helper's connections from the old model to the new one, then announces the change.
 */
#include "StoreWatcher.h"

void StoreWatcher::setModel(AppModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        watch(m_model);
    emit modelChanged();
}
