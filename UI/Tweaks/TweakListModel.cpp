#include "TweakListModel.h"

void TweakListModel::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    update();
    emit categoryChanged();
}

void TweakListModel::watch(AppModel *model)
{
    for (auto signal : {&AppModel::itemsChanged, &AppModel::searchChanged, &AppModel::riskFilterChanged,
                        &AppModel::onlyAppliedChanged, &AppModel::onlyRecommendedChanged})
        connect(model, signal, this, &TweakListModel::update);
}

QList<KeyedRows::Row> TweakListModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    for (const TweakItem &item : model.visible(m_category))
        rows.append({item.id(), QVariant::fromValue(item)});
    return rows;
}
