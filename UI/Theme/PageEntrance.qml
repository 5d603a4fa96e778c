import QtQuick
import Zorvek

// The entrance of a whole page: it fades in, rises 28 points and grows from 98.5 %
// once, when it first comes on screen, unless motion is off.
Item {
    id: root
    default property alias content: holder.data
    // The entrance's progress, 0 hidden to 1 at rest.
    property real progress: 1
    readonly property bool shown: progress === 1

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: progress
    transform: [
        Translate { y: 28 * (1 - root.progress) },
        Scale {
            origin.x: root.width * 0.5
            origin.y: root.height * 0.35
            xScale: 0.985 + 0.015 * root.progress
            yScale: xScale
        }
    ]

    Item {
        id: holder
        anchors.fill: parent
    }
    NumberAnimation {
        id: entrance
        target: root
        property: "progress"
        to: 1
        duration: Motion.pageDuration
        easing: Motion.page
    }
    // Decided once, before the first frame.
    Component.onCompleted: {
        if (Motion.on) {
            progress = 0
            entrance.start()
        }
    }
}
