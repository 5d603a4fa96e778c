/*
 * Turns hover events and visibility changes into one hovered flag that signals only when it flips;
 * each hover event is ignored after use so that it travels on to other items.
 */
#include "HoverArea.h"

#include <QHoverEvent>

HoverArea::HoverArea(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
}

void HoverArea::hoverEnterEvent(QHoverEvent *event)
{
    setHovered(true);
    event->ignore();
}

void HoverArea::hoverMoveEvent(QHoverEvent *event)
{
    setHovered(true);
    event->ignore();
}

void HoverArea::hoverLeaveEvent(QHoverEvent *event)
{
    setHovered(false);
    event->ignore();
}

void HoverArea::itemChange(ItemChange change, const ItemChangeData &data)
{
    // Hiding or disabling the area clears the flag here, without waiting for a leave event.
    if ((change == ItemVisibleHasChanged || change == ItemEnabledHasChanged) && !data.boolValue)
        setHovered(false);
    QQuickItem::itemChange(change, data);
}

void HoverArea::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
}
