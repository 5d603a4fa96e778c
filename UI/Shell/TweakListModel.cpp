/*
 * Rebuilds the whole row list from the store when the store, the category, the items or a filter
 * changes, and hands it to replace() under each item's id. Without a store the list is empty.
 */
#include "TweakListModel.h"

#include "AppModel.h"

void TweakListModel::setModel(AppModel *model)
{
    if (model == m_model)
        return;
    // The old store would otherwise go on triggering rebuilds here.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        for (auto signal : {&AppModel::itemsChanged, &AppModel::searchChanged, &AppModel::riskFilterChanged,
                            &AppModel::onlyAppliedChanged, &AppModel::onlyRecommendedChanged})
            connect(m_model, signal, this, &TweakListModel::update);
    }
    update();
    emit modelChanged();
}

void TweakListModel::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    update();
    emit categoryChanged();
}

void TweakListModel::update()
{
    QList<Row> rows;
    if (m_model)
        for (const TweakItem &item : m_model->visible(m_category))
            rows.append({item.id(), QVariant::fromValue(item)});
    replace(rows);
}
