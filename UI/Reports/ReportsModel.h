#pragma once

#include "Boost/SessionReport.h"

#include <QList>
#include <QObject>
#include <QString>

// The Session reports page's model: the saved session reports as the report
// folder lists them. The store builds it and has it list the folder again each
// time game boost saved a report. Lives on the main thread.
class ReportsModel : public QObject
{
    Q_OBJECT

public:
    // Lists the report folder.
    explicit ReportsModel(QObject *parent = nullptr);

    const QList<SessionReport> &all() const { return m_reports; }
    Q_SIGNAL void changed();

    // Lists the report folder again.
    void reload();
    // Deletes the report's file and lists the folder again, so that a report that
    // could not be deleted stays in the list.
    void remove(const QString &id);

private:
    QList<SessionReport> m_reports;
};
