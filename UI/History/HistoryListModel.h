#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Change-history page's rows: the store's history, newest first, each row an
// entry's fields keyed by its id, so a new entry enters at the top.
class HistoryListModel : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
};
