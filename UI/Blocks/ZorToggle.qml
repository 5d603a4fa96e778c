import QtQuick
import QtQuick.Controls.Basic
import Zorvek

// The on/off switch. It never flips itself: the owner changes isOn when clicked.
Item {
    id: root
    property bool isOn: false
    property bool busy: false
    property bool disabled: false
    property bool hovered: area.containsMouse
    signal clicked()

    implicitWidth: 50
    implicitHeight: 26
    opacity: disabled ? 0.35 : 1

    SoftShadow {
        anchors.fill: track
        radius: 9
        cornerRadius: track.radius
        color: root.isOn ? Theme.alpha(Theme.accent, 0.45) : "transparent"
        Behavior on color { ColorAnimation { duration: 280; easing: Motion.easeOut } }
    }
    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: root.isOn ? Theme.accent : Theme.track
        border.width: 1.2
        border.color: root.isOn ? "transparent" : root.hovered ? Theme.borderHover : "#3A4630"
        Behavior on color { ColorAnimation { duration: 280; easing: Motion.easeOut } }
        Behavior on border.color { ColorAnimation { duration: 280; easing: Motion.easeOut } }
    }
    Rectangle {
        id: knob
        width: 18
        height: 18
        radius: 9
        y: 4
        x: root.isOn ? root.width - width - 4 : 4
        color: root.isOn ? Theme.onAccent : Theme.alpha(Theme.textSecondary, 0.75)
        Behavior on x { NumberAnimation { duration: Motion.toggleSpringDuration; easing: Motion.toggleSpring } }
        Behavior on color { ColorAnimation { duration: 280; easing: Motion.easeOut } }

        BusyIndicator {
            anchors.centerIn: parent
            width: 14
            height: 14
            padding: 0
            visible: root.busy
            running: root.busy
            palette.dark: root.isOn ? Theme.accent : Theme.text
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: !root.busy && !root.disabled
        onClicked: root.clicked()
    }
    activeFocusOnTab: !root.disabled
    function press() {
        if (!root.busy && !root.disabled)
            root.clicked()
    }
    Keys.onSpacePressed: root.press()
    Keys.onReturnPressed: root.press()
    Keys.onEnterPressed: root.press()
    FocusRing {
        shown: root.activeFocus
        cornerRadius: root.height / 2
    }
}
