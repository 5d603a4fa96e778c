/*
 * Exposes the fixed list of controller inputs as rows and tracks which are lit. setModel links to
 * a ControllerModel, whose pressedChanged runs follow; follow copies the held names into m_lit,
 * which data answers from.
 */
#include "ControllerChips.h"

#include "ControllerModel.h"

int ControllerChips::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ControllerModel::buttons().size());
}

QVariant ControllerChips::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QString &name = ControllerModel::buttons().at(index.row());
    switch (role) {
    case NameRole:
        return name;
    case LitRole:
        return m_lit.contains(name);
    default:
        return {};
    }
}

QHash<int, QByteArray> ControllerChips::roleNames() const
{
    return {{NameRole, "name"}, {LitRole, "lit"}};
}

void ControllerChips::setModel(ControllerModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &ControllerModel::pressedChanged, this, &ControllerChips::follow);
    // Called at once so that the chips match the new model without waiting for a press, or go dark
    // when it is null.
    follow();
    emit modelChanged();
}

void ControllerChips::follow()
{
    const QStringList lit = m_model ? m_model->pressed() : QStringList();
    // m_lit is replaced before the signals go out, because a view may read data back during
    // dataChanged. From {A} to {A, B} only row 1 is announced.
    const QStringList before = std::exchange(m_lit, lit);
    for (int row = 0; row < rowCount(); ++row) {
        const QString &name = ControllerModel::buttons().at(row);
        if (before.contains(name) != lit.contains(name))
            emit dataChanged(index(row), index(row), {LitRole});
    }
}
