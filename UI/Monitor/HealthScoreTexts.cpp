/*
 * Turns the store's latest health report into the card's texts each time a property is read,
 * keeping no copy. A new store and a new report both end in healthChanged, so QML reads all the
 * properties again together. The static functions work on whatever report they are given and hold
 * no state.
 */
#include "HealthScoreTexts.h"

#include <QStringList>

HealthScoreTexts::HealthScoreTexts(QObject *parent)
    : StoreWatcher(parent)
{
    connect(this, &StoreWatcher::modelChanged, this, &HealthScoreTexts::healthChanged);
}

void HealthScoreTexts::watch(AppModel *model)
{
    connect(model, &AppModel::healthChanged, this, &HealthScoreTexts::healthChanged);
}

const HealthReport &HealthScoreTexts::report() const
{
    // Static because a reference is returned, which must outlive the call.
    static const HealthReport none;
    return model() ? model()->health() : none;
}

QString HealthScoreTexts::verdictOf(const HealthReport &report)
{
    return report.items.isEmpty() ? QStringLiteral("Checking") : report.verdict();
}

QString HealthScoreTexts::summaryOf(const HealthReport &report)
{
    if (report.items.isEmpty())
        return QStringLiteral("Running checks…");
    const int measured = report.measuredCount();
    QString text = QString::number(report.passed()) + QStringLiteral(" of ") + QString::number(measured)
        + QStringLiteral(" checks passed");
    // With 9 items and 7 measured, 2 are left and the clause is added; at 0 it is dropped.
    const qsizetype unmeasured = report.items.size() - measured;
    if (unmeasured > 0)
        text += QStringLiteral(", ") + QString::number(unmeasured) + QStringLiteral(" not measured (left out of the score)");
    return text + QStringLiteral(".");
}

QString HealthScoreTexts::attentionOf(const HealthReport &report)
{
    const QString headline = report.headline();
    const QList<HealthItem> problems = report.problems();
    // Without problems the headline stands alone, so no colon is left with nothing after it.
    if (report.items.isEmpty() || problems.isEmpty())
        return headline;
    QStringList titles;
    for (const HealthItem &item : problems)
        titles << item.title;
    return headline + QStringLiteral(": ") + titles.join(QStringLiteral(", "));
}
