#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Uninstaller page's application list: the applications its search lets
// through, in list order, keyed by bundle path, each with its icon file (a file
// URL, empty for none), whether it is the picked one, its last use in words and
// its size ("…" until measured). A size arriving changes only its own row.
class AppRows : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { UsedRole = FirstDerivedRole, SizeRole, IconRole, PickedRole };

    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
