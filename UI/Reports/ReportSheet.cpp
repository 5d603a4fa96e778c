/*
 * Shows one report by looking its id up in the store's reports model at every read. The getters
 * all go through that lookup and give an empty value when it finds nothing. A new id, a new model
 * or a changed report list raises the same signal, so the whole card is read again.
 */
#include "ReportSheet.h"

#include "ReportTexts.h"
#include "ReportsModel.h"

void ReportSheet::setReportId(const QString &id)
{
    if (id == m_id)
        return;
    m_id = id;
    emit changed();
}

void ReportSheet::watch(AppModel *model)
{
    connect(model->reports(), &ReportsModel::changed, this, &ReportSheet::changed);
    emit changed();
}

// The pointer leads into the reports model's own list and is good only until that list is
// replaced, so callers use it at once and never keep it.
const SessionReport *ReportSheet::report() const
{
    if (!model() || m_id.isEmpty())
        return nullptr;
    for (const SessionReport &r : model()->reports()->all())
        if (r.id == m_id)
            return &r;
    return nullptr;
}

QString ReportSheet::game() const
{
    const SessionReport *r = report();
    return r ? r->game : QString();
}

QString ReportSheet::summary() const
{
    const SessionReport *r = report();
    return r ? ReportTexts::summary(*r) : QString();
}

QVariantList ReportSheet::tiles() const
{
    const SessionReport *r = report();
    return r ? ReportTexts::tiles(*r) : QVariantList();
}

QVariantList ReportSheet::charts() const
{
    const SessionReport *r = report();
    return r ? ReportTexts::charts(*r) : QVariantList();
}

QVariantList ReportSheet::findings() const
{
    const SessionReport *r = report();
    return r ? ReportTexts::findings(*r) : QVariantList();
}
