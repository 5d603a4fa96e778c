/*
 * Holds the last listing of the stored reports and signals only when a new listing differs.
 */
#include "ReportsModel.h"

#include "Boost/SessionStore.h"

ReportsModel::ReportsModel(QObject *parent)
    : QObject(parent)
    , m_reports(SessionStore::all())
{
}

void ReportsModel::reload()
{
    const QList<SessionReport> reports = SessionStore::all();
    if (reports == m_reports)
        return;
    m_reports = reports;
    emit changed();
}

void ReportsModel::remove(const QString &id)
{
    for (const SessionReport &r : m_reports) {
        if (r.id == id) {
            SessionStore::remove(r);
            // The loop ends before reload, which may replace the list it walks.
            break;
        }
    }
    reload();
}
