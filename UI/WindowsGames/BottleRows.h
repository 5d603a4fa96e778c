#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Windows-games page's bottle cards: the last scan's bottles in their order,
// keyed by id, each with its name, app, programs line (empty without programs)
// and settings, a list of maps of "key" and "value".
class BottleRows : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { NameRole = FirstDerivedRole, AppRole, ProgramsRole, SettingsRole };

    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
