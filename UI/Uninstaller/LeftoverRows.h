#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The picked application's leftovers, in their order, keyed by path, each with
// its path as the page shows it ("~/Library/..."), its size, and whether it is
// chosen to go to the Trash with the application.
class LeftoverRows : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { ShownPathRole = FirstDerivedRole, SizeRole, ChosenRole };

    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
