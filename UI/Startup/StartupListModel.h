#pragma once

#include "KeyedRows.h"

#include "Maintenance/StartupItem.h"

#include <QtQml/qqmlregistration.h>

// The Startup-items page's rows: the startup model's last listing, keyed by each
// job's id, with what its row shows: the label, the program (or the property
// list when there is none), the scope's tag, whether it needs the administrator
// ("Admin"), whether it is off, whether its change is running, and its symbol.
class StartupListModel : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { LabelRole = FirstDerivedRole, DetailRole, ScopeTagRole, AdminRole, OffRole, BusyRole, IconRole };

    using KeyedRows::KeyedRows;

    // "This account", "All accounts" or "System helper".
    static QString scopeTag(const QString &scope);
    // "gearshape.2" for system helpers, else "person.crop.circle".
    static QString icon(const QString &scope);
    // The program, or the property list's path when the job names none.
    static QString detail(const StartupItem &item);

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
