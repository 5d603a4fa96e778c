#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Cleaner page's rows: the last scan's categories in their order, keyed by id,
// each with whether it is selected, its bytes and item count as the row writes
// them, and whether it is empty (drawn faded, its switch disabled).
class CleanRows : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { BytesTextRole = FirstDerivedRole, CountTextRole, SelectedRole, EmptyRole };

    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
