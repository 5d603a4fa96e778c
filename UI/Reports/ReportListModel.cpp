/*
 * Turns the boost model's reports into keyed rows whose derived values sit in one map per row. The
 * model's reportsChanged signal is connected to update, and remove hands the newly listed reports
 * to the boost model instead of editing rows itself.
 */
#include "ReportListModel.h"

#include "BoostModel.h"
#include "ReportTexts.h"

#include "Boost/SessionStore.h"

void ReportListModel::remove(const QString &id)
{
    if (!model())
        return;
    BoostModel &boost = *model()->boost();
    for (const SessionReport &r : boost.reports()) {
        if (r.id == id) {
            SessionStore::remove(r);
            break;
        }
    }
    // Runs even when no report had the id.
    boost.setReports(SessionStore::all());
}

void ReportListModel::watch(AppModel *model)
{
    connect(model->boost(), &BoostModel::reportsChanged, this, &ReportListModel::update);
}

QList<KeyedRows::Row> ReportListModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    for (const SessionReport &r : model.boost()->reports())
        rows.append({r.id, QVariantMap{{QStringLiteral("game"), r.game},
                                       {QStringLiteral("date"), ReportTexts::dateText(r.started)},
                                       {QStringLiteral("minutes"), ReportTexts::minutesText(r.duration)},
                                       {QStringLiteral("tone"), ReportTexts::rowColor(r)}}});
    return rows;
}

QHash<int, QByteArray> ReportListModel::derivedRoles() const
{
    return {{GameRole, "game"}, {DateRole, "date"}, {MinutesRole, "minutes"}, {ToneRole, "tone"}};
}

QVariant ReportListModel::derivedData(const QVariant &value, int role) const
{
    // The role's name doubles as the key into the row's map, so the names in derivedRoles must
    // match the keys in rowsOf; a missing key gives an invalid QVariant.
    return value.toMap().value(QString::fromLatin1(derivedRoles().value(role)));
}
