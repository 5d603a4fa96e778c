import QtQuick
import Zorvek

// The selected entry's background with its accent marker. It follows its target
// entry, gliding from the old entry's place to the new one's.
Item {
    id: pill
    property Item target: null
    // Off until the first entry is placed, so the pill does not fly in from the top.
    property bool placed: false

    visible: target !== null
    y: target ? target.y : 0
    height: target ? target.height : 0
    Behavior on y {
        enabled: pill.placed
        NumberAnimation { duration: Springs.navDuration; easing: Springs.nav }
    }
    onTargetChanged: if (target) settle.start()
    Timer {
        id: settle
        interval: 0
        onTriggered: pill.placed = true
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        gradient: NavActiveGradient {}
    }
    SoftShadow {
        anchors.fill: marker
        radius: 6
        cornerRadius: marker.radius
        color: Theme.accent
    }
    Rectangle {
        id: marker
        x: -1
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 22
        radius: 1.5
        color: Theme.accent
    }
}
