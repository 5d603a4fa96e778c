#pragma once

#include "KeyedRows.h"

#include "Monitor/HealthItem.h"

#include <QtQml/qqmlregistration.h>

// The Mac-health page's check rows, one per item of the store's health report in
// its order, keyed by the item's id: title, detail and symbol, the row's tint (a
// Theme colour's name), its tag, and the fix line where one is shown (plain, and escaped for rich text).
class HealthRowModel : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        TitleRole = FirstDerivedRole,
        DetailRole,
        IconRole,
        TintRole,
        TagTextRole,
        TagKindRole,
        FixRole,
        FixHtmlRole,
    };

    using KeyedRows::KeyedRows;

    // "accent", "medium", "high" or "textMuted".
    static QString tintOf(HealthItem::Status status);
    // "Passed", "Look at", "Problem", "Not measured".
    static QString tagTextOf(HealthItem::Status status);
    // A TagKind: filled for a pass, outlined for a warning or problem, else plain.
    static int tagKindOf(HealthItem::Status status);
    // The fix of a warning or a problem; empty for the others and without a fix.
    static QString shownFix(const HealthItem &item);

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
