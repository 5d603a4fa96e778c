/*
 * Stores one speed text per fan and turns a new reading into row removals, changes and insertions.
 * Names come from the row number, so a row that stays can change only its speed.
 */
#include "FanTilesModel.h"

#include "SensorTexts.h"

int FanTilesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FanTilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == NameRole)
        return SensorTexts::fanName(index.row());
    if (role == SpeedRole)
        return m_speeds[index.row()];
    return {};
}

QHash<int, QByteArray> FanTilesModel::roleNames() const
{
    return {{NameRole, "name"}, {SpeedRole, "speed"}};
}

void FanTilesModel::setFans(const QList<SensorReading::Fan> &fans)
{
    QList<QString> speeds;
    for (const SensorReading::Fan &fan : fans)
        speeds << SensorTexts::fanSpeed(fan.rpm);
    const int before = count();
    const int after = int(speeds.size());
    const int kept = std::min(before, after);
    if (after < before) {
        // Going from 4 fans to 2 removes rows 2 and 3; the list must shrink between the begin and
        // end calls.
        beginRemoveRows({}, after, before - 1);
        m_speeds.resize(after);
        endRemoveRows();
    }
    for (int row = 0; row < kept; ++row) {
        // Texts are compared, not readings, so a change the text does not show stays silent.
        if (m_speeds[row] == speeds[row])
            continue;
        m_speeds[row] = speeds[row];
        emit dataChanged(index(row), index(row), {SpeedRole});
    }
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        // The kept rows already equal the new texts, so this assignment only adds the tail.
        m_speeds = speeds;
        endInsertRows();
    }
    if (after != before)
        emit countChanged();
}
