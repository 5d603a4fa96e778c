#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// True while the pointer is over the area or anything inside it. Hover events pass
// on to the items beneath and around it, so a button inside keeps its own hover and
// the area stays hovered. An item's hover, not a pointer handler: Qt keeps a record
// of every handler it shows a hover to until the pointer moves again, and while the
// pointer rests over a live page the scene shows one each frame.
class HoverArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    QML_ELEMENT

public:
    explicit HoverArea(QQuickItem *parent = nullptr);

    bool hovered() const { return m_hovered; }
    Q_SIGNAL void hoveredChanged();

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
};
