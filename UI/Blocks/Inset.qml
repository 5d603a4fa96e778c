import QtQuick
import Zorvek

// An inner panel: inset fill in a 10-point rounded rectangle, content leading and
// vertically centred.
Item {
    id: root
    property real h: 12
    property real v: 10
    default property alias content: holder.data
    property bool hovered: hover.hovered

    implicitWidth: holder.childrenRect.width + 2 * h
    implicitHeight: holder.childrenRect.height + 2 * v

    HoverArea {
        id: hover
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: root.hovered ? Theme.insetHover : Theme.inset
            border.width: 1
            border.color: Theme.alpha(Theme.border, 0.7)
            Behavior on color { ColorAnimation { duration: 150; easing: Motion.easeOut } }
        }
        Item {
            id: holder
            x: root.h
            y: (root.height - height) / 2
            width: Math.max(0, root.width - 2 * root.h)
            height: childrenRect.height
        }
    }
}
