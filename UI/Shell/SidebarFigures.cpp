/*
 * Turns the store's applied count and catalog size into the footer's text and share, announcing
 * both again when the store is replaced or its items change.
 */
#include "SidebarFigures.h"

#include "CategoryInfo.h"

#include <algorithm>

SidebarFigures::SidebarFigures(QObject *parent)
    : StoreWatcher(parent)
{
    connect(this, &StoreWatcher::modelChanged, this, &SidebarFigures::figuresChanged);
}

void SidebarFigures::watch(AppModel *model)
{
    connect(model, &AppModel::itemsChanged, this, &SidebarFigures::figuresChanged);
}

QString SidebarFigures::lineOf(int applied, int total)
{
    return QStringLiteral("%1 of %2 tweaks applied").arg(applied).arg(total);
}

double SidebarFigures::shareOf(int applied, int total)
{
    // Keeps an empty catalog from dividing by zero; 3 of 12 gives 0.25.
    if (total <= 0)
        return 0;
    return std::clamp(double(applied) / double(total), 0.0, 1.0);
}

QString SidebarFigures::categoryIcon(const QString &category) const
{
    return CategoryInfo::icon(category);
}
