import QtQuick
import Zorvek

// The staggered entrance of a list item: it fades in and rises 10 points, item i
// after i × 35 ms. Only the first fourteen items rise; the rest, and every item while
// motion is off, are drawn at rest from the start.
Item {
    id: root
    property int index: 0
    default property alias content: holder.data
    property real progress: 1
    readonly property bool shown: progress === 1
    readonly property int delay: Math.max(0, index) * Motion.riseStagger

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: progress
    transform: Translate { y: 10 * (1 - root.progress) }

    Item {
        id: holder
        anchors.fill: parent
    }
    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: root.delay }
        NumberAnimation {
            target: root
            property: "progress"
            to: 1
            duration: Motion.riseDuration
            easing: Motion.rise
        }
    }
    // Decided once, before the first frame.
    Component.onCompleted: {
        if (Motion.on && index < Motion.riseLimit) {
            progress = 0
            entrance.start()
        }
    }
}
