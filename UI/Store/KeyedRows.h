#pragma once

#include "AppModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

// A list of the store's, one row per identity. Each change of the store is applied
// as removals, moves, inserts and changes, so that the rows that stay keep their
// delegates (and their state and animations) while the list is refreshed. A page's
// list adds roles of its own, each worked out from a row's value.
class KeyedRows : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // A derived list's own roles start at FirstDerivedRole.
    enum Role { RowRole = Qt::UserRole + 1, KeyRole, FirstDerivedRole };

    struct Row
    {
        QString key;
        QVariant value;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    Q_SIGNAL void modelChanged();

    int count() const { return int(m_rows.size()); }
    Q_SIGNAL void countChanged();

    const QList<Row> &rows() const { return m_rows; }

protected:
    // Connects the store's signals after which the rows are read again to update().
    virtual void watch(AppModel *model) = 0;
    // The rows as the store holds them now.
    virtual QList<Row> rowsOf(const AppModel &model) const = 0;
    // The derived list's own roles, and their data for a row's value.
    virtual QHash<int, QByteArray> derivedRoles() const { return {}; }
    virtual QVariant derivedData(const QVariant &value, int role) const;
    void update();

private:
    // Makes the model hold `rows`, in their order.
    void replace(const QList<Row> &rows);

    QPointer<AppModel> m_model;
    QList<Row> m_rows;
};
