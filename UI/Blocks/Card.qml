import QtQuick
import Zorvek

// The standard card: gradient fill in a 14-point rounded rectangle, a border that
// lights up under the pointer. Content sits at the top left inside the padding.
Item {
    id: root
    property real h: 18
    property real v: 18
    default property alias content: holder.data
    property bool hovered: hover.hovered

    implicitWidth: holder.childrenRect.width + 2 * h
    implicitHeight: holder.childrenRect.height + 2 * v

    // Around the face and the content: the pointer over either lights the border.
    HoverArea {
        id: hover
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: 14
            gradient: CardGradient {}
            border.width: 1
            border.color: root.hovered ? Theme.borderHover : Theme.border
            Behavior on border.color { ColorAnimation { duration: 180; easing: Motion.easeOut } }
        }
        Item {
            id: holder
            x: root.h
            y: root.v
            width: Math.max(0, root.width - 2 * root.h)
            height: Math.max(0, root.height - 2 * root.v)
        }
    }
}
