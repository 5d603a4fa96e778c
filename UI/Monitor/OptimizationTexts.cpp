/*
 * Gathers the store's tweak figures into one Counts value and words them for display. The
 * functions that make the texts take only such a value, so they need no store and texts made from
 * the same value agree with one another. Every watched store signal, and a change of store, leads
 * to the single countsChanged signal.
 */
#include "OptimizationTexts.h"

#include "PrintfText.h"

#include <algorithm>

namespace {

QString tweaks(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" tweak") : QStringLiteral(" tweaks"));
}

} // namespace

OptimizationTexts::OptimizationTexts(QObject *parent)
    : StoreWatcher(parent)
{
    connect(this, &StoreWatcher::modelChanged, this, &OptimizationTexts::countsChanged);
}

void OptimizationTexts::watch(AppModel *model)
{
    // One signal serves all the figures, so a change in any of these refreshes every text that
    // depends on them.
    connect(model, &AppModel::itemsChanged, this, &OptimizationTexts::countsChanged);
    connect(model, &AppModel::historyChanged, this, &OptimizationTexts::countsChanged);
    connect(model, &AppModel::bulkBusyChanged, this, &OptimizationTexts::countsChanged);
    connect(model, &AppModel::lowPowerModeChanged, this, &OptimizationTexts::countsChanged);
}

OptimizationTexts::Counts OptimizationTexts::counts() const
{
    Counts c;
    const AppModel *m = model();
    // Without a store the default Counts is returned, so callers need no null check.
    if (!m)
        return c;
    // Fetched once, so the total and the applied count below come from the same list.
    const QList<TweakItem> recommended = m->recommended();
    c.items = int(m->items().size());
    c.applied = m->appliedCount();
    c.recommended = int(recommended.size());
    // Counts the applied ones within the recommended list only, unlike the store's overall applied
    // count above.
    c.recommendedApplied = int(std::count_if(recommended.cbegin(), recommended.cend(),
                                             [](const TweakItem &i) { return i.applied; }));
    c.pending = int(m->recommendedPending().size());
    c.undone = m->undoneCount();
    c.highRisk = m->highRiskOn();
    c.busy = m->bulkBusy();
    c.lowPowerMode = m->lowPowerMode();
    c.version = m->version();
    return c;
}

QString OptimizationTexts::versionOf(const Counts &c)
{
    return QStringLiteral("ZORVEK V") + c.version;
}

QString OptimizationTexts::appliedOf(const Counts &c)
{
    return QString::number(c.applied) + QStringLiteral(" of ") + QString::number(c.items) + QStringLiteral(" tweaks applied");
}

double OptimizationTexts::fractionOf(const Counts &c)
{
    // The divisor is at least 1, so an empty list gives 0 instead of a division by zero; 30 of 120
    // gives 0.25.
    return double(c.applied) / double(std::max(1, c.items));
}

QString OptimizationTexts::shareOf(const Counts &c)
{
    // One decimal is always kept: 0.25 becomes "25.0%" and 1 of 3 becomes "33.3%".
    return PrintfText::format("%.1f%%", fractionOf(c) * 100);
}

QString OptimizationTexts::pendingOf(const Counts &c)
{
    // A count of 1 gives "1 recommended tweak not applied yet"; zero takes the plural.
    return QString::number(c.pending) + (c.pending == 1 ? QStringLiteral(" recommended tweak") : QStringLiteral(" recommended tweaks"))
        + QStringLiteral(" not applied yet");
}

QString OptimizationTexts::applyLabelOf(const Counts &c)
{
    // Three pending give "Apply Recommended (3 tweaks)".
    return QStringLiteral("Apply Recommended (") + tweaks(c.pending) + QStringLiteral(")");
}

QString OptimizationTexts::lowPowerModeOf(const std::optional<bool> &on)
{
    // Tests whether there is a value before reading it, since an absent setting is worded
    // differently from one that is off.
    if (!on)
        return QStringLiteral("Not on this Mac");
    return *on ? QStringLiteral("On") : QStringLiteral("Off");
}
