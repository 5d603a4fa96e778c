/*
 * Words the score card from a HealthReport. The property getters read report() afresh and keep
 * nothing, so bindings depend on healthChanged to read again; it is sent for a new report and for
 * a new model.
 */
#include "HealthTexts.h"

HealthTexts::HealthTexts(QObject *parent)
    : StoreWatcher(parent)
{
    // Another model may bring a different report without sending a healthChanged of its own.
    connect(this, &StoreWatcher::modelChanged, this, &HealthTexts::healthChanged);
}

void HealthTexts::watch(AppModel *model)
{
    connect(model, &AppModel::healthChanged, this, &HealthTexts::healthChanged);
}

const HealthReport &HealthTexts::report() const
{
    // The function returns a reference, so the empty report used without a model has to outlive
    // the call.
    static const HealthReport none;
    return model() ? model()->health() : none;
}

QString HealthTexts::headlineOf(const HealthReport &report)
{
    // Nothing was checked yet, so nothing can be said to check out.
    if (report.items.isEmpty())
        return QStringLiteral("The checks are still running");
    const qsizetype problems = report.problems().size();
    if (problems == 0)
        return QStringLiteral("Everything checks out");
    return QString::number(problems) + (problems == 1 ? QStringLiteral(" thing") : QStringLiteral(" things"))
        + QStringLiteral(" to look at");
}

QString HealthTexts::summaryOf(const HealthReport &report)
{
    return QString::number(report.passed()) + QStringLiteral(" of ") + QString::number(report.measuredCount())
        + QStringLiteral(" checks passed. Warnings count half; checks that can't be measured on this Mac are left out of the score.");
}
