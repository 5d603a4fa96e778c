/*
 * Fills the report list from the store's reports model and runs the inherited update whenever that
 * model changes. Each report becomes a row keyed by its id, whose value is a map of ready-made
 * texts and a colour.
 */
#include "ReportListModel.h"

#include "ReportTexts.h"
#include "ReportsModel.h"

void ReportListModel::remove(const QString &id)
{
    // No row is touched here; the list follows when the reports model signals a change.
    if (model())
        model()->reports()->remove(id);
}

void ReportListModel::watch(AppModel *model)
{
    connect(model->reports(), &ReportsModel::changed, this, &ReportListModel::update);
}

QList<KeyedRows::Row> ReportListModel::rowsOf(const AppModel &model) const
{
    QList<Row> rows;
    // The map's keys must equal the names in derivedRoles, since derivedData looks values up by
    // them.
    for (const SessionReport &r : model.reports()->all())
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
    // DateRole, for example, gives "date" and so the row's date text; a role not listed finds
    // nothing and gives an invalid value.
    return value.toMap().value(QString::fromLatin1(derivedRoles().value(role)));
}
