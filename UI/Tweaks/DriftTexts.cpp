/*
 * Turns the store's list of drifted tweaks into banner text. The texts are built on each read, so
 * driftChanged only has to tell the views to read again, whether the list or the whole model
 * changed.
 */
#include "DriftTexts.h"

#include <QStringList>

DriftTexts::DriftTexts(QObject *parent)
    : StoreWatcher(parent)
{
    connect(this, &StoreWatcher::modelChanged, this, &DriftTexts::driftChanged);
}

void DriftTexts::watch(AppModel *model)
{
    connect(model, &AppModel::driftedChanged, this, &DriftTexts::driftChanged);
}

QString DriftTexts::names() const
{
    QStringList names;
    if (model())
        for (const TweakPtr &tweak : model()->drifted())
            names << tweak->def().name;
    return names.join(QStringLiteral(", "));
}

QString DriftTexts::lineOf(int count)
{
    return QString::number(count) + QStringLiteral(" tweak")
        + (count == 1 ? QStringLiteral(" was") : QStringLiteral("s were")) + QStringLiteral(" changed back");
}
