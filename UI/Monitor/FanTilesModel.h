#pragma once

#include "Monitor/SensorReading.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The Thermals card's fan tiles, one row per fan of the reading in list order:
// its name ("Fan 1" for the first) and its speed ("1834 rpm"). A new reading
// updates the rows in place and adds or removes rows only at the end.
class FanTilesModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The Thermals card's texts own their fan tiles.")

public:
    enum Role { NameRole = Qt::UserRole + 1, SpeedRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_speeds.size()); }
    Q_SIGNAL void countChanged();

    void setFans(const QList<SensorReading::Fan> &fans);

private:
    QList<QString> m_speeds;
};
