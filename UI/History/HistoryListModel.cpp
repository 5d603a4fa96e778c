#include "HistoryListModel.h"

#include "StoreValues.h"

void HistoryListModel::watch(AppModel *model)
{
    connect(model, &AppModel::historyChanged, this, &HistoryListModel::update);
}

QList<KeyedRows::Row> HistoryListModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    for (const ChangeEntry &entry : model.history()) {
        const QVariantMap fields = StoreValues::map(entry);
        rows.append({fields.value(QStringLiteral("id")).toString(), fields});
    }
    return rows;
}
