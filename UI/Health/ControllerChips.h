#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ControllerModel;
Q_MOC_INCLUDE("ControllerModel.h")

// The controller tester's grid: one chip per input in grid order, lit while the
// controller model's latest report holds it. A change of the held inputs changes
// only the chips that turn on or off.
class ControllerChips : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(ControllerModel *model READ model WRITE setModel NOTIFY modelChanged)
    QML_ELEMENT

public:
    enum Role { NameRole = Qt::UserRole + 1, LitRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    ControllerModel *model() const { return m_model; }
    void setModel(ControllerModel *model);
    Q_SIGNAL void modelChanged();

private:
    void follow();

    QPointer<ControllerModel> m_model;
    QStringList m_lit;
};
