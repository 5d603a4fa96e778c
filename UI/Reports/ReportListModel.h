#pragma once

#include "KeyedRows.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The Session reports page's list: the saved reports, newest first,
// keyed by id, with each row's game, start, whole minutes and colour.
class ReportListModel : public KeyedRows
{
    Q_OBJECT
    Q_PROPERTY(QString heading READ heading NOTIFY countChanged)
    QML_ELEMENT

public:
    enum Role { GameRole = FirstDerivedRole, DateRole, MinutesRole, ToneRole };

    using KeyedRows::KeyedRows;

    // "All sessions (3)".
    QString heading() const { return QStringLiteral("All sessions (%1)").arg(count()); }

    // Deletes the report's file and lists the folder again, so that a report
    // that could not be deleted stays in the list.
    Q_INVOKABLE void remove(const QString &id);

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
