#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The crash page's cards: the crash model's groups, newest first, keyed by each
// group's id, with what its card shows: the application, the kind's title and
// colour (a Theme colour's name), the number of reports, the last date, the
// exception (empty without one), the explanation, and the store's changes made
// shortly before (empty without any).
class CrashListModel : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        AppRole = FirstDerivedRole,
        KindRole,
        TintRole,
        CountRole,
        LastRole,
        ExceptionRole,
        CauseRole,
        TryThisRole,
        ConfidenceRole,
        ChangesRole
    };

    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
