#pragma once

#include "StoreWatcher.h"

#include "Monitor/HealthReport.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The Mac-health page's score card, from the store's latest health report: the
// score, the verdict under it, the headline and the summary beside it.
class HealthTexts : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(double score READ score NOTIFY healthChanged)
    Q_PROPERTY(QString verdict READ verdict NOTIFY healthChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY healthChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY healthChanged)
    QML_ELEMENT

public:
    explicit HealthTexts(QObject *parent = nullptr);

    double score() const { return report().score(); }
    QString verdict() const { return report().verdict(); }
    QString headline() const { return report().headline(); }
    QString summary() const { return summaryOf(report()); }
    Q_SIGNAL void healthChanged();

    // "7 of 9 checks passed. Warnings count half; ..."
    static QString summaryOf(const HealthReport &report);

protected:
    void watch(AppModel *model) override;

private:
    const HealthReport &report() const;
};
