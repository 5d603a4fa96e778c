#pragma once

#include "KeyedRows.h"

#include <QtQml/qqmlregistration.h>

// The Windows-games page's tool cards: the last scan's tools in their order, keyed
// by id, each with its name, note, status tag and tag kind, whether it is
// installed, and its application's icon as a file address (empty for none).
class ToolRows : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { NameRole = FirstDerivedRole, NoteRole, TagRole, TagKindRole, InstalledRole, IconRole };

    using KeyedRows::KeyedRows;

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
