import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The pages' vertical scroll indicator in the dark appearance: a thin light thumb
// that shows while the content is scrolled or the pointer is over it.
ScrollBar {
    id: bar
    policy: ScrollBar.AsNeeded
    padding: 2
    contentItem: Rectangle {
        implicitWidth: 6
        radius: 3
        color: Theme.alpha(Theme.text, bar.pressed ? 0.45 : 0.28)
        opacity: bar.active || bar.hovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300; easing: Motion.easeOut } }
    }
    background: null
}
