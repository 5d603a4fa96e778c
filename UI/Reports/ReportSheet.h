#pragma once

#include "StoreWatcher.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct SessionReport;

// The open report of the Session reports page, by id, as its detail card shows
// it: game, summary line, stat tiles, charts and findings. Empty while no
// report of that id is listed.
class ReportSheet : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString reportId READ reportId WRITE setReportId NOTIFY changed)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString game READ game NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QVariantList charts READ charts NOTIFY changed)
    Q_PROPERTY(QVariantList findings READ findings NOTIFY changed)
    QML_ELEMENT

public:
    using StoreWatcher::StoreWatcher;

    QString reportId() const { return m_id; }
    void setReportId(const QString &id);

    bool exists() const { return report() != nullptr; }
    QString game() const;
    QString summary() const;
    QVariantList tiles() const;
    QVariantList charts() const;
    QVariantList findings() const;
    Q_SIGNAL void changed();

protected:
    void watch(AppModel *model) override;

private:
    const SessionReport *report() const;

    QString m_id;
};
