#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

// A list model whose rows carry an identity. A new list is applied as removals,
// moves, inserts and changes, so that the rows that stay keep their delegates
// (and their state and animations) while the list is refreshed.
class KeyedRows : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1, KeyRole };

    struct Row
    {
        QString key;
        QVariant value;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    Q_SIGNAL void countChanged();

    const QList<Row> &rows() const { return m_rows; }

protected:
    // Makes the model hold `rows`, in their order.
    void replace(const QList<Row> &rows);

private:
    QList<Row> m_rows;
};
