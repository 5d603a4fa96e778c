/*
 * Turns the store's history into keyed rows, rebuilding the whole list on every change and leaving
 * KeyedRows to apply it to the views.
 */
#include "HistoryListModel.h"

#include "AppModel.h"
#include "StoreValues.h"

void HistoryListModel::setModel(AppModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::historyChanged, this, &HistoryListModel::update);
    // The rows are refilled before modelChanged goes out; a null model leaves the list empty.
    update();
    emit modelChanged();
}

void HistoryListModel::update()
{
    QList<Row> rows;
    if (m_model)
        for (const ChangeEntry &entry : m_model->history()) {
            const QVariantMap fields = StoreValues::map(entry);
            rows.append({fields.value(QStringLiteral("id")).toString(), fields});
        }
    replace(rows);
}
