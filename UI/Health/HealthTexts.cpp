/*
 * Feeds the score card from the store's health report, signalling a change both when the report
 * changes and when the store itself is replaced.
 */
#include "HealthTexts.h"

HealthTexts::HealthTexts(QObject *parent)
    : StoreWatcher(parent)
{
    connect(this, &StoreWatcher::modelChanged, this, &HealthTexts::healthChanged);
}

void HealthTexts::watch(AppModel *model)
{
    connect(model, &AppModel::healthChanged, this, &HealthTexts::healthChanged);
}

const HealthReport &HealthTexts::report() const
{
    // Static because a reference is returned; it stands in while no store is set.
    static const HealthReport none;
    return model() ? model()->health() : none;
}

QString HealthTexts::summaryOf(const HealthReport &report)
{
    return QString::number(report.passed()) + QStringLiteral(" of ") + QString::number(report.measuredCount())
        + QStringLiteral(" checks passed. Warnings count half; checks that can't be measured on this Mac are left out of the score.");
}
