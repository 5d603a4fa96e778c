/*
 * Derives the page's header texts from the category and its two batch buttons from the store.
 * Whether a button is enabled is worked out at each read, so batchesChanged only tells the views
 * to ask again when the store, its items or its bulk state change.
 */
#include "TweaksModel.h"

#include "CategoryInfo.h"

TweaksModel::TweaksModel(QObject *parent)
    : StoreWatcher(parent)
{
    connect(this, &StoreWatcher::modelChanged, this, &TweaksModel::batchesChanged);
}

void TweaksModel::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    emit categoryChanged();
}

QString TweaksModel::title() const
{
    return m_category == QLatin1String("All") ? QStringLiteral("All tweaks") : m_category;
}

QString TweaksModel::subtitle() const
{
    return CategoryInfo::subtitle(m_category);
}

bool TweaksModel::canRestoreAll() const
{
    return model() && !model()->bulkBusy() && !model()->appliedByZorvek().isEmpty();
}

bool TweaksModel::canApplyRecommended() const
{
    return model() && !model()->bulkBusy() && !model()->recommendedPending().isEmpty();
}

void TweaksModel::restoreAll()
{
    // The second argument of perform gives the direction: false undoes, true applies. Without a
    // model the press does nothing.
    if (model())
        model()->perform(model()->appliedByZorvek(), false);
}

void TweaksModel::applyRecommended()
{
    if (model())
        model()->perform(model()->recommendedPending(), true);
}

void TweaksModel::watch(AppModel *model)
{
    connect(model, &AppModel::itemsChanged, this, &TweaksModel::batchesChanged);
    connect(model, &AppModel::bulkBusyChanged, this, &TweaksModel::batchesChanged);
}
