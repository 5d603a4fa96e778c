#pragma once

#include "StoreWatcher.h"

#include "Monitor/HealthReport.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The health score card's texts, from the store's latest health report. Until
// the first report has items, they say that the checks are running.
class HealthScoreTexts : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(double score READ score NOTIFY healthChanged)
    Q_PROPERTY(QString verdict READ verdict NOTIFY healthChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY healthChanged)
    Q_PROPERTY(QString attention READ attention NOTIFY healthChanged)
    Q_PROPERTY(bool hasProblems READ hasProblems NOTIFY healthChanged)
    QML_ELEMENT

public:
    explicit HealthScoreTexts(QObject *parent = nullptr);

    double score() const { return report().score(); }
    QString verdict() const { return verdictOf(report()); }
    QString summary() const { return summaryOf(report()); }
    QString attention() const { return attentionOf(report()); }
    bool hasProblems() const { return !report().problems().isEmpty(); }
    Q_SIGNAL void healthChanged();

    // "Checking" before the report has items, else the report's verdict.
    static QString verdictOf(const HealthReport &report);
    // "7 of 9 checks passed, 2 not measured (left out of the score)."
    static QString summaryOf(const HealthReport &report);
    // "2 things to look at: A, B", or "Everything checks out".
    static QString attentionOf(const HealthReport &report);

protected:
    void watch(AppModel *model) override;

private:
    const HealthReport &report() const;
};
