#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Change-history page's rows: the store's history, newest first, each row an
// entry's fields keyed by its id, so a new entry enters at the top. Beside it, how
// its card draws it: whether it failed, its colour (a Theme colour's name), its tag
// and tag kind, and its time.
class HistoryListModel : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { FailedRole = FirstDerivedRole, TintRole, TagRole, TagKindRole, TimeRole };

    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
