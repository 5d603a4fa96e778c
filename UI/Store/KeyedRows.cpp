/*
 * Brings the rows in line with a newly built list through remove, insert, move and change signals
 * instead of a reset, so a view can keep its state for rows whose key remains. setModel() and
 * update() fetch the whole list, and replace() works out the steps.
 */
#include "KeyedRows.h"

#include <QSet>

int KeyedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KeyedRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows[index.row()];
    switch (role) {
    case RowRole:
        return row.value;
    case KeyRole:
        return row.key;
    default:
        return derivedData(row.value, role);
    }
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    QHash<int, QByteArray> names = derivedRoles();
    // Inserted last, so these two names win if a derived role uses the same number.
    names.insert(RowRole, "row");
    names.insert(KeyRole, "key");
    return names;
}

QVariant KeyedRows::derivedData(const QVariant &, int) const
{
    return QVariant();
}

void KeyedRows::setModel(AppModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        watch(m_model);
    update();
    emit modelChanged();
}

void KeyedRows::update()
{
    replace(m_model ? rowsOf(*m_model) : QList<Row>());
}

void KeyedRows::replace(const QList<Row> &rows)
{
    const int before = count();
    QSet<QString> keep;
    for (const Row &r : rows)
        keep.insert(r.key);
    // Runs backwards so that a removal does not shift the rows still to be checked.
    for (int i = count() - 1; i >= 0; --i) {
        if (keep.contains(m_rows[i].key))
            continue;
        beginRemoveRows(QModelIndex(), i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // Rows before i already match the new list. Going from A, B, C to C, A, the pass above removes
    // B, then C moves from 1 to 0 and A is in place.
    for (int i = 0; i < rows.size(); ++i) {
        const Row &want = rows[i];
        if (i >= count() || m_rows[i].key != want.key) {
            int found = -1;
            for (int j = i + 1; j < count(); ++j)
                if (m_rows[j].key == want.key) {
                    found = j;
                    break;
                }
            if (found < 0) {
                beginInsertRows(QModelIndex(), i, i);
                m_rows.insert(i, want);
                endInsertRows();
                continue;
            }
            // found is always greater than i, so the row moves up and the destination needs no
            // adjustment.
            beginMoveRows(QModelIndex(), found, found, QModelIndex(), i);
            m_rows.move(found, i);
            endMoveRows();
        }
        if (m_rows[i].value != want.value) {
            m_rows[i].value = want.value;
            // All roles: the value and those worked out from it; the key stays.
            emit dataChanged(index(i), index(i));
        }
    }
    // Rows left over from repeated keys.
    if (count() > rows.size()) {
        beginRemoveRows(QModelIndex(), int(rows.size()), count() - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    if (count() != before)
        emit countChanged();
}
